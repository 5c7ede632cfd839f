#pragma once
// Sending a bug report: one POST of the JSON body to the report address, the answer read into
// a result. Transport and server trouble is a failed result, never an error.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/app/profile.hpp"
#include "core/reports/report_records.hpp"

namespace vorin {

// Where reports go and the key they carry: VORIN_REPORT_URL (the maker's host and "/v1/report"
// by default) and VORIN_REPORT_KEY (none by default). The key is never logged or shown.
struct ReportEndpoint {
  std::string url;
  std::string key;
};

ReportEndpoint report_endpoint(const EnvLookup& env);

// A 2xx answer with a string "id" is sent; 400, 401, 404, 405, 413 and 415 rejected; 429 rate;
// anything else unavailable.
ReportResult read_report_answer(std::uint16_t status, std::string_view answer);

// An address that is neither https nor http on a local test server is not used: unavailable.
ReportResult send_bug_report(const ReportEndpoint& endpoint, const nlohmann::json& body);

}  // namespace vorin
