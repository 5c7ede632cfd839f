#pragma once
// Why a provider call, model list, host list, test or sign-in failed: one
// failure code and an optional detail for the writer. Provider trouble is a
// value inside a reply, never an `AppError`.

#include <cstdint>
#include <optional>
#include <string>

#include "base/json_form.hpp"

namespace vorin {

enum class AiFailure : std::uint8_t {
  no_credentials,
  auth_failed,
  signin_expired,
  plan_usage_disabled,
  not_eligible,
  usage_limit,
  rate_limited,
  unavailable,
  network,
  timeout,
  bad_response,
  out_of_room,
  no_route,
  model_not_found,
  context_too_long,
  unsupported,
  consent_required,
  cancelled,
  denied,
  not_available_yet,
  endpoint_not_found,
};

constexpr auto json_form(JsonFormOf<AiFailure>) {
  return json_enum<AiFailure>("no_credentials", "auth_failed", "signin_expired", "plan_usage_disabled", "not_eligible",
                              "usage_limit", "rate_limited", "unavailable", "network", "timeout", "bad_response",
                              "out_of_room", "no_route", "model_not_found", "context_too_long", "unsupported",
                              "consent_required", "cancelled", "denied", "not_available_yet", "endpoint_not_found");
}

struct AiError {
  AiFailure failure = AiFailure::bad_response;
  std::optional<std::string> detail;
  bool operator==(const AiError&) const = default;
};

}  // namespace vorin
