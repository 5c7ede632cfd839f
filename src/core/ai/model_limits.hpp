#pragma once
// What a model-list reply tells of each model beyond its name: how it
// reasons, its output limit and, on OpenRouter, whether both prices are known.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ai/ai_provider_id.hpp"
#include "core/ai/model_catalogue.hpp"
#include "core/ai/reasoning_rules.hpp"

namespace vorin {

struct ModelLimits {
  std::string id;
  ReasoningSupport reasoning;
  bool priced = false;  // OpenRouter: the prompt and completion prices both read as numbers
  std::optional<std::uint32_t> max_output;
  // OpenRouter: both prices when both read as numbers of at least 0, per
  // million tokens (the reply gives them per token).
  std::optional<CatPrices> prices;
  bool operator==(const ModelLimits&) const = default;
};

// One entry per model of an Anthropic, Gemini or OpenRouter reply that names
// its id; nothing for the other providers.
std::vector<ModelLimits> model_limits_of_reply(AiProviderId provider, const nlohmann::json& reply);

// Whether pricing.<key> of a model entry is a finite number, or a text that
// is one as a whole.
bool pricing_known(const nlohmann::json& entry, std::string_view key);
// That number.
std::optional<double> pricing_value(const nlohmann::json& entry, std::string_view key);

// The reasoning of an Ollama model from its "show" reply: unknown without a
// "capabilities" list, switchable when it holds "thinking", else none.
ReasoningSupport ollama_thinking_capability(const nlohmann::json& show_reply);

}  // namespace vorin
