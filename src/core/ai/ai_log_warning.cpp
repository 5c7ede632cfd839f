/*
 * Puts the assistant's messages into the shared log; a failure is worded first, with its detail if
 * present, then passed through log_warning.
 */
#include "core/ai/ai_log_warning.hpp"

#include <string>

#include "base/json_form.hpp"
#include "base/log_line.hpp"

namespace vorin {

void log_warning(std::string_view message) { log_line("ai: " + std::string(message)); }

void log_ai_failure(std::string_view what, const AiError& error) {
  std::string line(what);
  line += " failed: ";
  line += json_enum_text(error.failure);
  if (error.detail) line += " (" + *error.detail + ")";
  log_warning(line);
}

}  // namespace vorin
