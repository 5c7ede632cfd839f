#pragma once
// The assistant's log lines: "ai: " and the message, through the one logger.
// No secret (key, token, prompt) is ever part of a message.

#include <string_view>

namespace vorin {

void log_warning(std::string_view message);

}  // namespace vorin
