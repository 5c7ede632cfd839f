#pragma once
// Why a provider call, sign-in or credential lookup failed: the one failure
// vocabulary of the assistant, in its fixed order. Trouble with a provider is
// such a value inside a reply, never an AppError.

#include <optional>
#include <string>

#include "base/json_form.hpp"

namespace vorin {

enum class AiFailure {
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
  return json_enum<AiFailure>("no_credentials", "auth_failed", "signin_expired", "plan_usage_disabled",
                              "not_eligible", "usage_limit", "rate_limited", "unavailable", "network", "timeout",
                              "bad_response", "out_of_room", "no_route", "model_not_found", "context_too_long",
                              "unsupported", "consent_required", "cancelled", "denied", "not_available_yet",
                              "endpoint_not_found");
}

struct AiCallError {
  AiFailure failure = AiFailure::network;
  std::optional<std::string> detail;
  bool operator==(const AiCallError&) const = default;
};

}  // namespace vorin
