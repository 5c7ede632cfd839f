#pragma once
// What is known of one model of one provider beyond its name: how it reasons,
// its output limit and, for an OpenRouter model, its prices. The request
// builder and the estimates read it; it comes from the provider's model list
// (or, for Ollama, the server's "show" reply), else from the catalogue.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/ai/ai_provider_id.hpp"
#include "core/ai/model_catalogue.hpp"
#include "core/ai/model_limits.hpp"
#include "core/ai/reasoning_rules.hpp"

namespace vorin {

struct AiModelDetails {
  ReasoningSupport reasoning;
  std::optional<std::uint32_t> max_output;
  std::optional<CatPrices> prices;  // US dollars per million tokens
  bool operator==(const AiModelDetails&) const = default;
};

// The details a list entry gives.
AiModelDetails details_of_limits(const ModelLimits& limits);

// The details the catalogue gives: its reasoning and output limit, no prices
// (the catalogue's prices are asked for by themselves).
AiModelDetails catalogue_details(AiProviderId provider, std::string_view model);

}  // namespace vorin
