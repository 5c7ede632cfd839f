#pragma once
// The service's caches of what providers told about their models: each
// provider's live model list, each model's details, and the providers whose
// list was already fetched on behalf of model details. Each has its own leaf
// mutex, held for one lookup, store or removal, never across a network wait.

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ai/ai_model_details.hpp"
#include "core/ai/ai_model_records.hpp"
#include "core/ai/ai_provider_id.hpp"

namespace vorin {

struct AiModelListCache {
  std::mutex mutex;  // leaf: guards `lists`
  std::map<AiProviderId, std::vector<AiModel>> lists;
};

struct AiModelDetailsCache {
  std::mutex mutex;  // leaf: guards `details`
  std::map<std::pair<AiProviderId, std::string>, AiModelDetails> details;
};

struct AiListsTried {
  std::mutex mutex;  // leaf: guards `providers`
  std::set<AiProviderId> providers;
};

std::optional<std::vector<AiModel>> cached_model_list(AiModelListCache& cache, AiProviderId provider);
void store_model_list(AiModelListCache& cache, AiProviderId provider, std::vector<AiModel> models);
// The context size the cached live list gives the model.
std::optional<std::uint32_t> cached_live_context(AiModelListCache& cache, AiProviderId provider, std::string_view model);

std::optional<AiModelDetails> cached_details_entry(AiModelDetailsCache& cache, AiProviderId provider,
                                                   std::string_view model);
void store_model_details(AiModelDetailsCache& cache, AiProviderId provider, std::string model, AiModelDetails details);
// Every detail of the provider becomes those of `limits`.
void replace_provider_details(AiModelDetailsCache& cache, AiProviderId provider, const std::vector<ModelLimits>& limits);

// True when the provider was not tried before (it is now).
bool mark_list_tried(AiListsTried& tried, AiProviderId provider);

// Each drops what it holds for the provider.
void forget_provider_list(AiModelListCache& cache, AiProviderId provider);
void forget_provider_details(AiModelDetailsCache& cache, AiProviderId provider);
void forget_list_tried(AiListsTried& tried, AiProviderId provider);

}  // namespace vorin
