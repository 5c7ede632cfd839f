#pragma once
// The GET requests that ask a provider for its models, and OpenRouter for the
// hosts of a model and its zero-data-retention list. Only the model lists
// carry a credential; a custom endpoint without a key is asked without one.

#include <optional>
#include <string>
#include <string_view>

#include "core/ai/ai_endpoint.hpp"
#include "core/ai/ai_http_request.hpp"
#include "core/ai/ai_provider_id.hpp"
#include "core/ai/ai_provider_origins.hpp"

namespace vorin {

// A custom endpoint's model list: base + "/v1/models?limit=1000" for the
// Messages format, base + "/models" for chat completions.
std::string custom_models_url(AiEndpointFormat format, std::string_view base);

// The model-list request of `provider`, with `key` (an API key or an account
// token) in its credential headers. Ollama is asked at `ollama_endpoint`. For
// `custom` the caller has checked that an endpoint is saved; without one the
// program stops.
AiHttpRequest model_list_request(AiProviderId provider, const AiProviderOrigins& origins, std::string_view key,
                                 std::string_view ollama_endpoint, const std::optional<AiCustomEndpoint>& endpoint);

// OpenRouter's zero-data-retention list of every model's hosts.
AiHttpRequest openrouter_zdr_request(const AiProviderOrigins& origins);

// The hosts serving one OpenRouter model; each "/"-separated part of the id
// is percent-encoded.
AiHttpRequest openrouter_endpoints_request(const AiProviderOrigins& origins, std::string_view model);

}  // namespace vorin
