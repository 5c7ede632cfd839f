#pragma once
// Small readings the ChatGPT account code shares: the error code of a sign-in
// service's refusal, whether a granted scope holds a name, and how a failure
// of the credential store or the settings file reads as an assistant error.

#include <optional>
#include <string>
#include <string_view>

#include "base/app_error.hpp"
#include "core/ai/ai_error.hpp"

namespace vorin {

inline constexpr std::string_view plan_scope = "chatgpt.tokens.use.direct";

// None when the body is not JSON; its "error" when that is a text; else the
// code of the "error" value, failing that of the whole body.
std::optional<std::string> oauth_error_code(std::string_view body);

// The scope split at every " " and "+": whether one part is `name`.
bool scope_grants(std::string_view scope, std::string_view name);

// "invalid", "busy" or "io" for an error of those kinds, "error" for others.
std::string_view store_error_word(const AppError& error);

// `unavailable` with the error's word.
AiError keystore_failure(const AppError& error);

}  // namespace vorin
