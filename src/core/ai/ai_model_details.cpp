/*
 * Fills the same details record from either of two sources, a model's listed limits or the
 * built-in catalogue, which leaves prices unset.
 */
#include "core/ai/ai_model_details.hpp"

namespace vorin {

AiModelDetails details_of_limits(const ModelLimits& limits) {
  return AiModelDetails{limits.reasoning, limits.max_output, limits.prices};
}

AiModelDetails catalogue_details(AiProviderId provider, std::string_view model) {
  CatReasoning known = catalogue_reasoning(provider, model);
  return AiModelDetails{std::move(known.support), known.max_output, std::nullopt};
}

}  // namespace vorin
