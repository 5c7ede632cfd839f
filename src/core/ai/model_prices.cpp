/*
 * Prices a model from cached provider details or the built-in catalogue, and turns token counts
 * into dollars.
 */
#include "core/ai/model_prices.hpp"

#include <cmath>

#include "core/ai/model_details.hpp"
#include "core/ai/reasoning_rules.hpp"

namespace vorin {

std::optional<CatPrices> model_prices(AiService& service, const AiModelRef& model) {
  // The cached pair is taken whole or not at all, so both prices come from one source.
  if (auto priced = cached_model_details(service, model).prices) return priced;
  return catalogue_prices(model.provider, model.model);
}

std::uint32_t model_output_budget(AiService& service, const AiModelRef& model, std::uint8_t level) {
  return reasoning_allowance_for(model.provider, model.model, cached_model_details(service, model).reasoning, level);
}

double cost_usd_of(const CatPrices& prices, std::uint64_t input_tokens, std::uint64_t output_tokens) {
  const double dollars =
      (static_cast<double>(input_tokens) * prices.usd_in + static_cast<double>(output_tokens) * prices.usd_out) /
      1'000'000.0;
  // 1,234 input tokens at 0.15 make 0.0001851 dollars, returned as 0.000185.
  return std::round(dollars * 1'000'000.0) / 1'000'000.0;
}

}  // namespace vorin
