#include "core/ai/ai_signin_result.hpp"

#include "core/ai/ai_log_warning.hpp"

namespace vorin {

void log_signin_failure(AiProviderId provider, const AiError& error) {
  std::string line = "sign-in to ";
  line += json_enum_text(provider);
  line += " failed: ";
  line += json_enum_text(error.failure);
  if (error.detail) line += " (" + *error.detail + ")";
  log_warning(line);
}

}  // namespace vorin
