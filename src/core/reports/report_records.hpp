/*
 * Plain value types that carry a report from the form to its outcome, each with a `json_form`
 * overload that ties its members to JSON keys. `ReportDetails` and `ReportDraft` together feed the
 * request body, and `ReportResult` holds either the id of a sent report or the kind of failure.
 * The keys here are not those of the request body, which is built by hand and writes "osVersion"
 * where these records have "os_version".
 */
#pragma once
// The records of a bug report: what the installation is, the form the writer filled in, and
// what came of sending it.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json_form.hpp"

namespace vorin {

struct ReportDetails {
  std::string version;
  std::string edition;
  std::string os;
  // Holds "unknown" when the system's name could not be read.
  std::string os_version;
  std::string arch;
  std::string install_id;
  std::optional<std::string> crash_log;
  bool operator==(const ReportDetails&) const = default;
};

// The strings are the JSON keys, so renaming a member leaves the JSON as it was, while changing a
// string changes the format.
constexpr auto json_form(JsonFormOf<ReportDetails>) {
  return json_record("ReportDetails", json_field("version", &ReportDetails::version),
                     json_field("edition", &ReportDetails::edition), json_field("os", &ReportDetails::os),
                     json_field("os_version", &ReportDetails::os_version), json_field("arch", &ReportDetails::arch),
                     json_field("install_id", &ReportDetails::install_id),
                     json_field("crash_log", &ReportDetails::crash_log).omit_when_absent());
}

struct ReportScreenshot {
  // Must be exactly "image/png" or "image/jpeg" for the report to be built.
  std::string media_type;
  std::string data;  // base64, a data URL's prefix allowed
  bool operator==(const ReportScreenshot&) const = default;
};

constexpr auto json_form(JsonFormOf<ReportScreenshot>) {
  return json_record("ReportScreenshot", json_field("media_type", &ReportScreenshot::media_type),
                     json_field("data", &ReportScreenshot::data));
}

// Holds the form as it was entered. Nothing is checked or trimmed here; `build_bug_report` does
// that, so the story may still be blank or too long.
struct ReportDraft {
  std::string story;
  std::optional<std::string> email;
  std::optional<ReportScreenshot> screenshot;
  bool no_ai = false;
  std::string locale;
  // Sent only in the form "1280x720"; any other text is left out of the report.
  std::optional<std::string> window;
  std::vector<std::string> recent_errors;
  // An absent list and an empty one give the same request body.
  std::optional<std::vector<std::string>> sync_states;
  std::optional<std::string> crash_log;
  bool operator==(const ReportDraft&) const = default;
};

constexpr auto json_form(JsonFormOf<ReportDraft>) {
  return json_record("ReportDraft", json_field("story", &ReportDraft::story), json_field("email", &ReportDraft::email),
                     json_field("screenshot", &ReportDraft::screenshot), json_field("no_ai", &ReportDraft::no_ai),
                     json_field("locale", &ReportDraft::locale), json_field("window", &ReportDraft::window),
                     json_field("recent_errors", &ReportDraft::recent_errors),
                     json_field("sync_states", &ReportDraft::sync_states),
                     json_field("crash_log", &ReportDraft::crash_log));
}

// `Offline` covers a connection that could not be set up or an exchange that did not finish.
// `Unavailable` is the catch-all, which also takes in a refused report address and a 2xx answer
// without an id.
enum class ReportFailure { Offline, Rate, Rejected, Unavailable };

constexpr auto json_form(JsonFormOf<ReportFailure>) {
  // The names are matched to the enumerators by position, so a new or moved enumerator needs the
  // same change here.
  return json_enum<ReportFailure>("offline", "rate", "rejected", "unavailable");
}

struct ReportSent {
  // The id from the server's answer, taken as it stands.
  std::string id;
  bool operator==(const ReportSent&) const = default;
};

constexpr auto json_form(JsonFormOf<ReportSent>) {
  return json_record("ReportResult::Sent", json_field("id", &ReportSent::id));
}

struct ReportFailed {
  ReportFailure failure = ReportFailure::Unavailable;
  bool operator==(const ReportFailed&) const = default;
};

constexpr auto json_form(JsonFormOf<ReportFailed>) {
  return json_record("ReportResult::Failed", json_field("failure", &ReportFailed::failure));
}

using ReportResult = std::variant<ReportSent, ReportFailed>;

// The tags follow the order of the variant's alternatives: "sent" for `ReportSent`, "failed" for
// `ReportFailed`.
constexpr auto json_form(JsonFormOf<ReportResult>) { return json_tagged<ReportResult>("ReportResult", "sent", "failed"); }

}  // namespace vorin
