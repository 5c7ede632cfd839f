#pragma once
// Everything one model call needs, put together once per task, memory build
// or connection test: the call target (what is known of the model, where its
// provider answers), the credential asked afresh before each attempt, the
// service's transport and what earlier calls learned of the model.

#include <optional>

#include <nlohmann/json.hpp>

#include "core/ai/ai_model_ref.hpp"
#include "core/ai/ai_service.hpp"
#include "core/ai/ai_settings_file.hpp"
#include "core/ai/call_with_retries.hpp"

namespace vorin {

// OpenRouter's provider preferences for the model: "zdr" true while the
// routing is private (the default), "order" with the pinned host and
// "allow_fallbacks" false when the pin is for exactly this model; none for
// any other provider or when no key would be set.
std::optional<nlohmann::json> openrouter_route_prefs(const AiModelRef& model, const AiFile& settings);

// The custom endpoint the settings name, when it is usable (its format known).
std::optional<AiCustomEndpoint> configured_endpoint(const AiFile& settings);

// The call context of the model from one loaded copy of the settings. A
// custom endpoint is resolved here and checked again before each attempt:
// once it changed, the credential fails no_credentials.
AiCallContext model_call_context(AiService& service, const AiModelRef& model, const AiFile& settings);

}  // namespace vorin
