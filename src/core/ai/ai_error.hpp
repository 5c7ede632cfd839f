#pragma once
// Why a provider call, answer, model list, test or sign-in failed: one failure
// code and an optional detail text. Provider trouble travels inside result
// records as `failure` and `detail`, never as a command error.

#include <optional>
#include <string>

#include "base/json_form.hpp"
#include "base/result.hpp"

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

// Written only: results carry it, nothing reads it back.
constexpr auto json_form(JsonFormOf<AiFailure>) {
  return json_enum<AiFailure>("no_credentials", "auth_failed", "signin_expired", "plan_usage_disabled",
                              "not_eligible", "usage_limit", "rate_limited", "unavailable", "network", "timeout",
                              "bad_response", "out_of_room", "no_route", "model_not_found", "context_too_long",
                              "unsupported", "consent_required", "cancelled", "denied", "not_available_yet",
                              "endpoint_not_found");
}

struct AiError {
  AiFailure failure = AiFailure::unavailable;
  std::optional<std::string> detail;
  bool operator==(const AiError&) const = default;
};

inline AiError ai_error(AiFailure failure) { return AiError{failure, std::nullopt}; }
inline AiError ai_error(AiFailure failure, std::string detail) { return AiError{failure, std::move(detail)}; }

template <class T>
using AiResult = Result<T, AiError>;

}  // namespace vorin
