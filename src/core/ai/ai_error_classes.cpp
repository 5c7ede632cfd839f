/*
 * Turns a refused request into one failure by weighing three signals: a short code in the JSON
 * body, the wording of its message, and the HTTP status. The lookup helpers yield null or empty
 * text instead of failing, so a missing field or a body that is not JSON falls through to the next
 * signal. Two providers have rules of their own that run before the shared wording check. Stream
 * errors are judged by their code alone, and the last two functions tell how long to wait and
 * whether a job of several requests goes on.
 */
#include "core/ai/ai_error_classes.hpp"

#include <utility>

#include "base/utf8.hpp"
#include "platform/unicode/case_mapping.hpp"

namespace vorin {
namespace {

using F = AiFailure;

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// An accepted text is copied into the failure's detail, so the length limit and narrow alphabet
// keep prose out of it. A bare "error" tells nothing about the cause, and rejecting it lets the
// caller go on to its next key.
bool is_code_text(std::string_view text) {
  if (text.empty() || text.size() > 64 || text == "error") return false;
  for (const char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':' || c == '_';
    if (!letter && !other) return false;
  }
  return true;
}

nlohmann::json parse_or_null(std::string_view body) {
  // The `false` turns parse exceptions off: a bad body comes back as discarded and is replaced by
  // null, in which `member` finds nothing.
  auto value = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
  return value.is_discarded() ? nlohmann::json() : value;
}

// The pointer aims into `value` and is good only while that value lives.
const nlohmann::json* member(const nlohmann::json& value, const char* key) {
  if (!value.is_object()) return nullptr;
  const auto found = value.find(key);
  return found == value.end() ? nullptr : &*found;
}

std::string text_or_empty(const nlohmann::json* value) {
  return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

// The message a body carries, lower-cased.
std::string error_message(const nlohmann::json& value) {
  const nlohmann::json* error = member(value, "error");
  std::string message;
  if (error == nullptr) {
    const nlohmann::json* text = member(value, "message");
    // "detail" is tried only when "message" is absent; a "message" that is not text gives an empty
    // message.
    message = text_or_empty(text != nullptr ? text : member(value, "detail"));
  } else if (error->is_string()) {
    message = error->get<std::string>();
  } else {
    message = text_or_empty(member(*error, "message"));
  }
  // The phrases searched for later are in lower case, so matching depends on this step.
  return to_lower_full(lossy_utf8(message));
}

// A custom endpoint's 404 or 405: its message as it names a model or not.
std::string custom_message(const nlohmann::json& value) {
  // Unlike `error_message`, this has no "detail" fallback: a 404 whose body holds just a "detail"
  // text names no model here and becomes `endpoint_not_found`.
  const nlohmann::json* error = member(value, "error");
  std::string message;
  if (error == nullptr) message = text_or_empty(member(value, "message"));
  else if (error->is_string()) message = error->get<std::string>();
  else message = text_or_empty(member(*error, "message"));
  return to_lower_full(lossy_utf8(message));
}

std::optional<F> message_class(AiProviderId provider, std::string_view message) {
  // "not found" alone is too general to mean a missing model elsewhere, so it counts only for this
  // provider.
  if (provider == AiProviderId::ollama && contains(message, "not found")) return F::model_not_found;
  if (contains(message, "prompt is too long") || contains(message, "context length") ||
      contains(message, "context size") || contains(message, "maximum context"))
    return F::context_too_long;
  if (contains(message, "api key not valid")) return F::auth_failed;
  return std::nullopt;
}

F status_class(std::uint16_t status) {
  switch (status) {
    case 401: case 403: return F::auth_failed;
    case 402: return F::usage_limit;
    case 404: return F::model_not_found;
    case 408: return F::timeout;
    case 413: return F::context_too_long;
    case 429: return F::rate_limited;
    // 503 and 529 end as `unavailable`, while 400 or 422 end as `unsupported`.
    default: return status >= 500 && status <= 599 ? F::unavailable : F::unsupported;
  }
}

std::string_view trim_space(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::string> provider_error_code(const nlohmann::json& value) {
  const nlohmann::json* error = member(value, "error");
  // A null "error" counts as absent, so a code on the outer object is still found.
  const nlohmann::json& holder = error != nullptr && !error->is_null() ? *error : value;
  for (const char* key : {"code", "type", "status"}) {
    const nlohmann::json* field = member(holder, key);
    // Numeric codes fail the text check: {"error":{"code":429,"status":"RESOURCE_EXHAUSTED"}}
    // skips 429, has no "type", and returns "RESOURCE_EXHAUSTED".
    if (field != nullptr && field->is_string() && is_code_text(field->get_ref<const std::string&>()))
      return field->get<std::string>();
  }
  return std::nullopt;
}

std::optional<AiFailure> classify_error_code(const std::optional<std::string>& code) {
  if (!code) return std::nullopt;
  const std::string_view text = *code;
  if (text.starts_with("chatpass_v2_")) return F::auth_failed;
  static constexpr std::pair<std::string_view, F> kCodes[] = {
      {"subscription_sharing_user_not_eligible", F::not_eligible},
      {"subscription_sharing_usage_limit_exceeded", F::usage_limit},
      {"subscription_sharing_usage_unavailable", F::unavailable},
      {"subscription_sharing_user_unavailable", F::unavailable},
      {"subscription_sharing_unsupported_capability", F::unsupported},
      {"subscription_sharing_route_not_supported", F::unsupported},
      {"subscription_sharing_invalid_user", F::auth_failed},
      {"insufficient_quota", F::usage_limit},
      {"billing_hard_limit_reached", F::usage_limit},
      {"invalid_api_key", F::auth_failed},
      {"invalid_authentication", F::auth_failed},
      {"model_not_found", F::model_not_found},
      {"context_length_exceeded", F::context_too_long},
      {"string_above_max_length", F::context_too_long},
      {"exceed_context_size_error", F::context_too_long},
      {"NotFoundError", F::model_not_found},
      {"rate_limit_exceeded", F::rate_limited},
      {"server_error", F::unavailable},
      {"overloaded_error", F::unavailable},
      {"api_error", F::unavailable},
      {"authentication_error", F::auth_failed},
      {"permission_error", F::auth_failed},
      {"rate_limit_error", F::rate_limited},
      {"not_found_error", F::model_not_found},
      {"request_too_large", F::context_too_long},
      {"billing_error", F::usage_limit},
      {"RESOURCE_EXHAUSTED", F::rate_limited},
      {"UNAUTHENTICATED", F::auth_failed},
      {"PERMISSION_DENIED", F::auth_failed},
      {"NOT_FOUND", F::model_not_found},
      {"UNAVAILABLE", F::unavailable},
      {"INTERNAL", F::unavailable},
      {"DEADLINE_EXCEEDED", F::timeout},
  };
  // The match is exact and case-sensitive; an unknown code gives none, which leaves the decision
  // to the caller's next signal.
  for (const auto& [known, failure] : kCodes) {
    if (known == text) return failure;
  }
  return std::nullopt;
}

AiError classify_ai_error(AiProviderId provider, std::uint16_t status, std::string_view body) {
  const nlohmann::json value = parse_or_null(body);
  const auto code = provider_error_code(value);
  const auto code_class = classify_error_code(code);
  const std::string message = error_message(value);
  std::string detail = "HTTP " + std::to_string(status);
  if (code) detail += " " + *code;

  std::optional<F> message_failure;
  bool provider_rule = false;
  if (provider == AiProviderId::openrouter) {
    // This phrase has two meanings: "no endpoints found matching your data policy" is a routing
    // refusal, while "no endpoints found for x" means the model is unknown.
    const bool none_found = contains(message, "no endpoints found");
    if (contains(message, "no allowed providers") || contains(message, "data policy") ||
        contains(message, "requested parameters") || (none_found && contains(message, "matching"))) {
      message_failure = F::no_route;
      provider_rule = true;
    } else if (none_found) {
      message_failure = F::model_not_found;
      provider_rule = true;
    }
  } else if (provider == AiProviderId::custom) {
    // A redirect is settled here, ahead of any code its body may carry.
    if (status >= 300 && status <= 399) return ai_error(F::endpoint_not_found, detail);
    // On a writer's own endpoint these statuses can mean a wrong URL as well as an unknown model,
    // so the message decides. A code of another class, such as "invalid_api_key", skips this block
    // and wins below.
    if ((status == 404 || status == 405) && (!code_class || *code_class == F::model_not_found)) {
      const std::string about = custom_message(value);
      const bool model = contains(about, "model") && (contains(about, "not found") || contains(about, "does not exist"));
      return ai_error(model ? F::model_not_found : F::endpoint_not_found, detail);
    }
  }
  // Without the flag, a class set by the rules above would be overwritten, often with none.
  if (!provider_rule) message_failure = message_class(provider, message);
  // A 429 with the code "insufficient_quota" is `usage_limit`, not `rate_limited`, because the
  // code outranks the status.
  const F failure = code_class ? *code_class : message_failure ? *message_failure : status_class(status);
  return ai_error(failure, detail);
}

AiError error_event_failure(const nlohmann::json& value) {
  const auto code = provider_error_code(value);
  const F failure = classify_error_code(code).value_or(F::unavailable);
  return AiError{failure, code};
}

std::optional<std::uint64_t> retry_after_seconds(std::uint16_t status, const std::optional<std::string>& header,
                                                 std::string_view body) {
  if (!header) return std::nullopt;
  const bool asks = status == 429 || status == 503 || status == 529 ||
                    (is_valid_utf8(body) && contains(body, "overloaded_error"));
  if (!asks) return std::nullopt;
  std::string_view text = trim_space(*header);
  // One sign is dropped at most: " +5 " gives 5, while "++5" and an HTTP date give none.
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t seconds = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so the sum cannot wrap: 18446744073709551615 is accepted, and a
    // last digit of 6 gives none.
    if (seconds > (UINT64_MAX - digit) / 10) return std::nullopt;
    seconds = seconds * 10 + digit;
  }
  return seconds;
}

bool ai_failure_stops(AiFailure failure) {
  switch (failure) {
    case AiFailure::no_credentials:
    case AiFailure::auth_failed:
    case AiFailure::signin_expired:
    case AiFailure::plan_usage_disabled:
    case AiFailure::not_eligible:
    case AiFailure::usage_limit:
    case AiFailure::out_of_room:
    case AiFailure::no_route:
    case AiFailure::consent_required:
    case AiFailure::not_available_yet:
    case AiFailure::endpoint_not_found: return true;
    // Failures such as `rate_limited` and `timeout` land here, and so does an enumerator added
    // without a case of its own.
    default: return false;
  }
}

}  // namespace vorin
