#include "core/reports/report_sending.hpp"

#include <algorithm>
#include <chrono>
#include <memory>

#include "base/log_line.hpp"
#include "core/app/app_identity.hpp"
#include "core/app/signed_release.hpp"
#include "platform/encoding/base64.hpp"
#include "platform/http/https_handle.hpp"
#include "platform/url/url.hpp"

namespace vorin {
namespace {

constexpr std::chrono::seconds kConnectTimeout{10};
constexpr std::chrono::seconds kExchangeTimeout{45};
// More answer than a report's id needs is not kept.
constexpr std::size_t kAnswerCap = 64 * 1024;

std::size_t keep_answer(char* data, std::size_t size, std::size_t count, void* user) {
  auto* answer = static_cast<std::string*>(user);
  const std::size_t bytes = size * count;
  answer->append(data, std::min(bytes, kAnswerCap - std::min(kAnswerCap, answer->size())));
  return bytes;
}

ReportResult failed(ReportFailure failure) { return ReportFailed{failure}; }

// The body as compact JSON. A screenshot's base64 text (checked when the body was built, so it
// holds nothing that needs escaping) is put in as it stands rather than escaped letter by letter.

std::string compact(const nlohmann::json& body) {
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string body_text(nlohmann::json body) {
  const auto shot = body.find("screenshot");
  if (shot == body.end() || !shot->is_object() || !(*shot)["data"].is_string() ||
      !is_base64_alphabet((*shot)["data"].get_ref<const std::string&>())) {
    return compact(body);
  }
  std::string data = std::move((*shot)["data"].get_ref<std::string&>());
  (*shot)["data"] = "";
  std::string text = compact(body);
  // Keys are in byte order, so the screenshot's object starts with its data; inside a string
  // every quote is escaped, so this text is found nowhere else.
  constexpr std::string_view kEmptyData = R"("screenshot":{"data":"")";
  const std::size_t at = text.find(kEmptyData);
  if (at == std::string::npos) {
    (*shot)["data"] = std::move(data);
    return compact(body);
  }
  text.insert(at + kEmptyData.size() - 1, data);
  return text;
}

}  // namespace

ReportEndpoint report_endpoint(const EnvLookup& env) {
  ReportEndpoint endpoint;
  endpoint.url = env("VORIN_REPORT_URL").value_or("https://" + std::string(pack_domain()) + "/v1/report");
  endpoint.key = env("VORIN_REPORT_KEY").value_or("");
  return endpoint;
}

ReportResult read_report_answer(std::uint16_t status, std::string_view answer) {
  if (status >= 200 && status <= 299) {
    const nlohmann::json doc = nlohmann::json::parse(answer, nullptr, false);
    if (doc.is_object()) {
      const auto id = doc.find("id");
      if (id != doc.end() && id->is_string()) return ReportSent{id->get<std::string>()};
    }
    return failed(ReportFailure::Unavailable);
  }
  switch (status) {
    case 400: case 401: case 404: case 405: case 413: case 415: return failed(ReportFailure::Rejected);
    case 429: return failed(ReportFailure::Rate);
    default: return failed(ReportFailure::Unavailable);
  }
}

ReportResult send_bug_report(const ReportEndpoint& endpoint, nlohmann::json body) {
  const auto url = parse_url(endpoint.url);
  if (!url || !is_service_url_allowed(*url)) {
    log_line("report: the report address is neither https nor a local test server; nothing was sent");
    return failed(ReportFailure::Unavailable);
  }
  HttpsClientOptions options;
  options.user_agent = "vorin/" + std::string(kAppVersion) + " (report)";
  options.connect_timeout = kConnectTimeout;
  auto made = new_https_handle(options);
  if (!made) return failed(ReportFailure::Offline);
  CURL* handle = made->get();

  // "Expect:" keeps a large body from waiting on an answer to "100-continue" first.
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  headers = curl_slist_append(headers, "Expect:");
  if (!endpoint.key.empty()) headers = curl_slist_append(headers, ("X-Vorin-Report-Key: " + endpoint.key).c_str());
  const std::unique_ptr<curl_slist, void (*)(curl_slist*)> header_list(headers, curl_slist_free_all);
  const std::string text = body_text(std::move(body));
  std::string answer;
  curl_easy_setopt(handle, CURLOPT_URL, endpoint.url.c_str());
  curl_easy_setopt(handle, CURLOPT_POST, 1L);
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, text.data());
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(text.size()));
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, header_list.get());
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(std::chrono::milliseconds(kExchangeTimeout).count()));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, keep_answer);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &answer);
  if (curl_easy_perform(handle) != CURLE_OK) return failed(ReportFailure::Offline);
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  return read_report_answer(static_cast<std::uint16_t>(status), answer);
}

}  // namespace vorin
