#include "core/ai/model_prices.hpp"

#include "core/ai/model_details.hpp"
#include "core/ai/reasoning_rules.hpp"

namespace vorin {

std::optional<CatPrices> model_prices(AiService& service, const AiModelRef& model) {
  if (auto priced = cached_model_details(service, model).prices) return priced;
  return catalogue_prices(model.provider, model.model);
}

std::uint32_t model_output_budget(AiService& service, const AiModelRef& model, std::uint8_t level) {
  return reasoning_allowance_for(model.provider, model.model, cached_model_details(service, model).reasoning, level);
}

}  // namespace vorin
