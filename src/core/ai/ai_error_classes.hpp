#pragma once
// Turning a provider's refusal (a status, an error body, an error event inside
// a stream) into one failure and a short detail, and reading how long a
// refused request asks to wait before it is sent again. No I/O, no state.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/ai/ai_error.hpp"
#include "core/ai/ai_provider_id.hpp"

namespace vorin {

// Account, plan, consent, routing and endpoint trouble: a job of several
// requests that meets it stops, since no later request would fare better.
// Any other failure is the one request's.
bool ai_failure_stops(AiFailure failure);

// The error code of an error body or event: the first of "code", "type" and
// "status" (of its "error" member when that is not null, else of the value)
// that is a text of 1 to 64 letters, digits and "-.:_", and not "error".
std::optional<std::string> provider_error_code(const nlohmann::json& value);

// What a code says, when it is one the providers are known to send.
std::optional<AiFailure> classify_error_code(const std::optional<std::string>& code);

// The failure of a refused request: the code's class, else what the message
// says, else the status's class. The detail is "HTTP <status>" and the code.
AiError classify_ai_error(AiProviderId provider, std::uint16_t status, std::string_view body);

// An error inside a stream or a successful body: its code as the detail, its
// class or `unavailable`.
AiError error_event_failure(const nlohmann::json& value);

// The whole seconds a refusal asks to wait: for 429, 503 and 529, or any
// status whose body mentions "overloaded_error", with a header of an optional
// "+" and digits only. Anything else is none.
std::optional<std::uint64_t> retry_after_seconds(std::uint16_t status, const std::optional<std::string>& header,
                                                 std::string_view body);

}  // namespace vorin
