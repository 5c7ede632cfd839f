/*
 * Turns the origin macros fixed at build time into one value, stopping the build with an error
 * when a macro is undefined.
 */
#include "core/ai/ai_provider_origins.hpp"

// The build defines every origin (cmake/AiAssistant.cmake).
#if !defined(VORIN_AI_ORIGIN_ANTHROPIC) || !defined(VORIN_AI_ORIGIN_OPENAI) || !defined(VORIN_AI_ORIGIN_GEMINI) || \
    !defined(VORIN_AI_ORIGIN_OPENROUTER) || !defined(VORIN_AI_ORIGIN_CHATGPT_SIGNIN) ||                           \
    !defined(VORIN_AI_ORIGIN_CHATGPT_ISSUER)
#error "the AI provider origins are set by cmake/AiAssistant.cmake"
#endif

namespace vorin {

AiProviderOrigins ai_provider_origins() {
  // Filled by position, so this order must follow the field order of AiProviderOrigins.
  return {VORIN_AI_ORIGIN_ANTHROPIC,  VORIN_AI_ORIGIN_OPENAI,         VORIN_AI_ORIGIN_GEMINI,
          VORIN_AI_ORIGIN_OPENROUTER, VORIN_AI_ORIGIN_CHATGPT_SIGNIN, VORIN_AI_ORIGIN_CHATGPT_ISSUER};
}

}  // namespace vorin
