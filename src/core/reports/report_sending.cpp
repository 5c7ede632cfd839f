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

// The screenshot's data when it is base64 text, which needs no escaping.
const std::string* plain_screenshot_data(const nlohmann::json& body) {
  const auto shot = body.find("screenshot");
  if (shot == body.end() || !shot->is_object()) return nullptr;
  const auto data = shot->find("data");
  if (data == shot->end() || !data->is_string()) return nullptr;
  const std::string& text = data->get_ref<const std::string&>();
  return is_base64_alphabet(text) ? &text : nullptr;
}

// Written from the body without copying the screenshot's data more than once, into the text.
std::string body_text(const nlohmann::json& body) {
  const std::string* data = plain_screenshot_data(body);
  if (data == nullptr) return compact(body);
  nlohmann::json rest = nlohmann::json::object();
  for (auto field = body.begin(); field != body.end(); ++field) {
    if (field.key() != "screenshot") rest[field.key()] = field.value();
  }
  nlohmann::json shot = nlohmann::json::object();
  for (auto field = body["screenshot"].begin(); field != body["screenshot"].end(); ++field) {
    shot[field.key()] = field.key() == "data" ? nlohmann::json("") : field.value();
  }
  rest["screenshot"] = std::move(shot);
  const std::string text = compact(rest);
  // Keys are in byte order, so the screenshot's object starts with its data; inside a string
  // every quote is escaped, so this text is found nowhere else.
  constexpr std::string_view kEmptyData = R"("screenshot":{"data":"")";
  const std::size_t at = text.find(kEmptyData);
  if (at == std::string::npos) return compact(body);
  const std::size_t split = at + kEmptyData.size() - 1;
  std::string whole;
  whole.reserve(text.size() + data->size());
  whole.append(text, 0, split).append(*data).append(text, split);
  return whole;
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

ReportResult send_bug_report(const ReportEndpoint& endpoint, const nlohmann::json& body) {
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
  const std::string text = body_text(body);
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
