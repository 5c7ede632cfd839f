#pragma once
// The connection test: one tiny call to the model, answered "OK" within a
// few tokens, timed from the request's start to the answer's end.

#include "base/result.hpp"
#include "core/ai/ai_model_records.hpp"
#include "core/ai/ai_model_ref.hpp"
#include "core/ai/ai_service.hpp"
#include "core/ai/call_with_retries.hpp"

namespace vorin {

// The model's call context from freshly loaded settings.
Result<AiCallContext> connection_for_model(AiService& service, const AiModelRef& model);

// Fails only when ai.json cannot be loaded; a model that does not answer, or
// answers nothing but white space, is a failed result (and one log line).
Result<AiTestResult> test_ai_endpoint(AiService& service, const AiModelRef& model);

}  // namespace vorin
