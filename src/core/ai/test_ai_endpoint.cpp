/*
 * Sends one tiny prompt to a model and turns the outcome into a test result. Settings are read
 * anew first; a failure there returns early through TRY, while a failed call is reported inside a
 * successful Result.
 */
#include "core/ai/test_ai_endpoint.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>

#include "base/json_form.hpp"
#include "core/ai/ai_log_warning.hpp"
#include "core/ai/model_call_context.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {

Result<AiCallContext> connection_for_model(AiService& service, const AiModelRef& model) {
  const AiFile settings = TRY(read_ai_settings(service));
  return model_call_context(service, model, settings);
}

Result<AiTestResult> test_ai_endpoint(AiService& service, const AiModelRef& model) {
  const AiCallContext context = TRY(connection_for_model(service, model));
  const AiPrompt prompt{model.model, "Reply with the single word OK.", "Are you there?", std::nullopt, 16, 0};
  static const std::atomic<bool> never_cancelled{false};
  // The time covers the whole of call_with_retries, so retries count too.
  const auto start = std::chrono::steady_clock::now();
  AiResult<AiAnswer> answer = call_with_retries(context, prompt, never_cancelled);
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  if (answer.ok() && !trim_white_space(answer.value().text).empty()) {
    // Clamped so that a longer wait shows the largest 32-bit value instead of wrapping.
    const auto ms = static_cast<std::uint32_t>(std::min<long long>(elapsed, 4294967295LL));
    return AiTestResult(AiTestOk{model.model, ms});
  }
  // Reached with an ok answer only when its text is blank, which has no error of its own.
  const AiError error = answer.ok() ? ai_error(AiFailure::bad_response, "an empty answer") : answer.error();
  log_ai_failure("test of " + std::string(json_enum_text(model.provider)), error);
  return AiTestResult(AiTestFailed{error.failure, error.detail});
}

}  // namespace vorin
