#pragma once
// What a browser sign-in answers: "ok" with the provider's status after it,
// or "failed" with the failure and its detail. The status record belongs to
// the provider settings; the result is written for whichever status type the
// service gives it (`AiSigninResultOf<AiProviderStatus>`).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/json_form.hpp"
#include "core/ai/ai_error.hpp"
#include "core/ai/ai_provider_id.hpp"

namespace vorin {

template <class Status>
struct AiSigninOk {
  Status status;
  bool operator==(const AiSigninOk&) const = default;
};

template <class Status>
constexpr auto json_form(JsonFormOf<AiSigninOk<Status>>) {
  return json_record("AiSigninResult::Ok", json_field("status", &AiSigninOk<Status>::status));
}

struct AiSigninFailed {
  AiFailure failure = AiFailure::unavailable;
  std::optional<std::string> detail;
  bool operator==(const AiSigninFailed&) const = default;
};

constexpr auto json_form(JsonFormOf<AiSigninFailed>) {
  return json_record("AiSigninResult::Failed", json_field("failure", &AiSigninFailed::failure),
                     json_field("detail", &AiSigninFailed::detail));
}

template <class Status>
using AiSigninResultOf = std::variant<AiSigninOk<Status>, AiSigninFailed>;

template <class Status>
constexpr auto json_form(JsonFormOf<AiSigninResultOf<Status>>) {
  return json_tagged<AiSigninResultOf<Status>>("AiSigninResult", "ok", "failed");
}

// A sign-in ends with nothing but "it worked", or why it did not.
using AiSigninEnd = AiResult<void>;

// The result of a sign-in that ended so; `status` is asked only when it worked.
template <class Status, class StatusNow>
AiSigninResultOf<Status> signin_result(const AiSigninEnd& end, StatusNow&& status_now) {
  if (!end) return AiSigninFailed{end.error().failure, end.error().detail};
  return AiSigninOk<Status>{std::forward<StatusNow>(status_now)()};
}

// "sign-in to <provider> failed: <failure>" and the detail in brackets, on
// the assistant's log.
void log_signin_failure(AiProviderId provider, const AiError& error);

}  // namespace vorin
