/*
 * Looks up, stores and drops what providers reported about their models, with the provider as key
 * or as part of it. Lookups return copies made under the lock, so callers hold nothing that a
 * later store could change.
 */
#include "core/ai/ai_model_caches.hpp"

#include <algorithm>

namespace vorin {

// No value means nothing was stored; a stored empty list comes back as an empty vector.
std::optional<std::vector<AiModel>> cached_model_list(AiModelListCache& cache, AiProviderId provider) {
  std::lock_guard lock(cache.mutex);
  const auto found = cache.lists.find(provider);
  if (found == cache.lists.end()) return std::nullopt;
  return found->second;
}

void store_model_list(AiModelListCache& cache, AiProviderId provider, std::vector<AiModel> models) {
  std::lock_guard lock(cache.mutex);
  cache.lists[provider] = std::move(models);
}

// None has three causes: no list is cached, the list lacks the model, or its entry gives no
// context.
std::optional<std::uint32_t> cached_live_context(AiModelListCache& cache, AiProviderId provider,
                                                 std::string_view model) {
  std::lock_guard lock(cache.mutex);
  const auto found = cache.lists.find(provider);
  if (found == cache.lists.end()) return std::nullopt;
  const auto listed = std::find_if(found->second.begin(), found->second.end(),
                                   [&](const AiModel& entry) { return entry.id == model; });
  if (listed == found->second.end()) return std::nullopt;
  return listed->context;
}

std::optional<AiModelDetails> cached_details_entry(AiModelDetailsCache& cache, AiProviderId provider,
                                                   std::string_view model) {
  std::lock_guard lock(cache.mutex);
  const auto found = cache.details.find(std::pair<AiProviderId, std::string>(provider, std::string(model)));
  if (found == cache.details.end()) return std::nullopt;
  return found->second;
}

void store_model_details(AiModelDetailsCache& cache, AiProviderId provider, std::string model,
                         AiModelDetails details) {
  std::lock_guard lock(cache.mutex);
  cache.details[{provider, std::move(model)}] = std::move(details);
}

namespace {

// The caller must hold cache.mutex; std::mutex can't be locked twice by one thread, so locking
// here would hang both callers.
void erase_provider_details(AiModelDetailsCache& cache, AiProviderId provider) {
  std::erase_if(cache.details, [provider](const auto& entry) { return entry.first.first == provider; });
}

}  // namespace

// Erasing and refilling under one lock keeps readers from seeing a half-filled provider. Models
// absent from `limits` lose their details, and of two entries with one id the later wins.
void replace_provider_details(AiModelDetailsCache& cache, AiProviderId provider,
                              const std::vector<ModelLimits>& limits) {
  std::lock_guard lock(cache.mutex);
  erase_provider_details(cache, provider);
  for (const ModelLimits& entry : limits) cache.details[{provider, entry.id}] = details_of_limits(entry);
}

// Test and mark are one step, so of two threads racing for a provider just one gets true. After
// forget_list_tried the next call gives true again.
bool mark_list_tried(AiListsTried& tried, AiProviderId provider) {
  std::lock_guard lock(tried.mutex);
  return tried.providers.insert(provider).second;
}

void forget_provider_list(AiModelListCache& cache, AiProviderId provider) {
  std::lock_guard lock(cache.mutex);
  cache.lists.erase(provider);
}

void forget_provider_details(AiModelDetailsCache& cache, AiProviderId provider) {
  std::lock_guard lock(cache.mutex);
  erase_provider_details(cache, provider);
}

void forget_list_tried(AiListsTried& tried, AiProviderId provider) {
  std::lock_guard lock(tried.mutex);
  tried.providers.erase(provider);
}

}  // namespace vorin
