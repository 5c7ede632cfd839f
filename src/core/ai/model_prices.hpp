#pragma once
// What estimates know of a model without asking anyone: its prices and what
// its reasoning adds to the output. Both come from the model details already
// cached for the provider, else from the built-in catalogue; neither sends a
// request.

#include <cstdint>
#include <optional>

#include "core/ai/ai_model_ref.hpp"
#include "core/ai/ai_service.hpp"
#include "core/ai/model_catalogue.hpp"

namespace vorin {

// US dollars per million input and output tokens; none when either is unknown.
std::optional<CatPrices> model_prices(AiService& service, const AiModelRef& model);

// US dollars for the tokens at those prices, rounded to a millionth (halves
// away from zero).
double cost_usd_of(const CatPrices& prices, std::uint64_t input_tokens, std::uint64_t output_tokens);

// The output tokens an estimate adds for the model's reasoning at `level`
// (0 none, 1 low, 2 medium, 3 high).
std::uint32_t model_output_budget(AiService& service, const AiModelRef& model, std::uint8_t level);

}  // namespace vorin
