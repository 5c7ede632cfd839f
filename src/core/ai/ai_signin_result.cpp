/*
 * Writes a failed browser sign-in to the log under its provider's name.
 */
#include "core/ai/ai_signin_result.hpp"

#include "core/ai/ai_log_warning.hpp"

namespace vorin {

void log_signin_failure(AiProviderId provider, const AiError& error) {
  log_ai_failure("sign-in to " + std::string(json_enum_text(provider)), error);
}

}  // namespace vorin
