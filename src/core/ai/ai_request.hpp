#pragma once
// One model call made into one HTTP request in the provider's dialect: the
// URL, the credential headers and the JSON body, always a POST.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/ai/ai_endpoint.hpp"
#include "core/ai/ai_http_request.hpp"
#include "core/ai/ai_prompt.hpp"
#include "core/ai/ai_provider_id.hpp"
#include "core/ai/ai_provider_origins.hpp"
#include "core/ai/reasoning_rules.hpp"

namespace vorin {

inline constexpr std::string_view default_ollama_endpoint = "http://127.0.0.1:11434";
// The Messages API version every Anthropic-dialect request names.
inline constexpr std::string_view anthropic_version = "2023-06-01";
// Ollama is never asked for a larger context than this.
inline constexpr std::uint32_t ollama_context_cap = 32768;

// Where a call goes and what is known of the model there.
struct AiCallTarget {
  AiProviderId provider = AiProviderId::anthropic;
  AiProviderOrigins origins;
  std::uint32_t context_window = 0;
  std::uint32_t ollama_context = 0;        // the smaller of context_window and 32768
  std::optional<std::uint32_t> max_output;  // the model's own output limit
  ReasoningSupport reasoning_support;
  std::string ollama_endpoint = std::string(default_ollama_endpoint);
  std::optional<AiCustomEndpoint> endpoint;       // custom: always present
  std::optional<nlohmann::json> openrouter_provider;  // routing preferences ("zdr", "order", "allow_fallbacks")
};

AiHttpRequest build_ai_request(const AiCallTarget& target, const AiPrompt& prompt, std::string_view credential,
                               const ReasoningStep& step);

// The estimate of the prompt's system, context and task texts (wrapping sum).
std::uint32_t estimate_prompt_tokens(const AiPrompt& prompt);

// The output cap K: the task's size, raised by the reasoning allowance when
// the step reserves it, bounded by the model's output limit and the room the
// prompt leaves in the context, and never below the task's size.
std::uint32_t ai_output_cap(const AiCallTarget& target, const AiPrompt& prompt, const ReasoningStep& step);

// A custom endpoint's credential headers: none for an empty key; else
// "authorization" Bearer, and for the Messages format also "x-api-key".
void custom_auth_headers(AiHttpRequest& request, AiEndpointFormat format, std::string_view key);

}  // namespace vorin
