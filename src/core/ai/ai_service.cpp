/*
 * Builds the shared service, fills its slot on first use, and gives callers locked access to
 * ai.json and ways to drop cached provider knowledge. Settings pass through one mutex from load to
 * save. A memory job is claimed through an atomic flag that its guard clears.
 */
#include "core/ai/ai_service.hpp"

#include <utility>

#include "core/ai/call_with_retries.hpp"

namespace vorin {

std::shared_ptr<AiService> ai_service_new(AiServiceParts parts) {
  auto service = std::make_shared<AiService>();
  service->data_dir = std::move(parts.data_dir);
  service->files = std::move(parts.files);
  service->keys = std::move(parts.keys);
  service->http = std::move(parts.http);
  service->browser = std::move(parts.browser);
  service->call_steps = std::make_shared<AiLadderMemory>();
  return service;
}

Result<std::shared_ptr<AiService>> AiServiceSlot::get_or_build(
    const std::function<Result<std::shared_ptr<AiService>>()>& build) {
  {
    std::lock_guard lock(mutex_);
    if (service_) return service_;
  }
  // A failed build returns here with the slot still empty, so the next call tries again.
  auto built = TRY(build());
  std::lock_guard lock(mutex_);
  if (!service_) service_ = std::move(built);
  return service_;
}

Result<AiFile> read_ai_settings(AiService& service) {
  std::lock_guard lock(service.settings_lock);
  return load_ai_settings(*service.files, service.data_dir);
}

Status change_ai_settings(AiService& service, const std::function<Status(AiFile&)>& change) {
  // The mutex is not recursive: `change` must not call read_ai_settings or change_ai_settings on
  // the same service.
  std::lock_guard lock(service.settings_lock);
  auto settings = TRY(load_ai_settings(*service.files, service.data_dir));
  TRY(change(settings));
  return ai_settings_save(*service.files, service.data_dir, settings);
}

void forget_provider_caches(AiService& service, AiProviderId provider) {
  forget_provider_list(service.model_lists, provider);
  forget_provider_details(service.model_details, provider);
  forget_list_tried(service.lists_tried, provider);
  forget_ladder_memory(*service.call_steps, provider);
}

void forget_all_call_steps(AiService& service) {
  std::lock_guard lock(service.call_steps->mutex);
  service.call_steps->drops.clear();
}

Result<MemoryJobGuard> begin_memory_job(AiService& service, const std::filesystem::path& root) {
  // exchange gives the old value, so of two racing callers just the one that turned false into
  // true gets a guard.
  if (service.memory_busy.exchange(true)) return AppError::busy((root / ".vorin" / "ai").string());
  return MemoryJobGuard(service);
}

}  // namespace vorin
