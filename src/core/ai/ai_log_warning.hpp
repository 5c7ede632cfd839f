#pragma once
// The assistant's log lines: "ai: " and the message, through the one logger.
// No secret (key, token, prompt) is ever part of a message.

#include <string_view>

#include "core/ai/ai_error.hpp"

namespace vorin {

void log_warning(std::string_view message);

// "<what> failed: <failure>" and the detail in brackets.
void log_ai_failure(std::string_view what, const AiError& error);

}  // namespace vorin
