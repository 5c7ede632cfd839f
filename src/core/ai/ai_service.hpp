#pragma once
// AiService: the one object through which every AI job reaches `ai.json`,
// the credential store, the provider transport, the browser and the caches
// and job tables of the AI features. Built once, on the first AI command
// that needs it, and shared by all later ones.
//
// The provider transport (`AiHttp`) is built by its own half and only held
// here.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/ai/ai_job_table.hpp"
#include "core/ai/ai_model_caches.hpp"
#include "core/ai/ai_provider_id.hpp"
#include "core/ai/ai_settings_file.hpp"
#include "core/ai/chatgpt_tokens.hpp"
#include "core/ai/key_store.hpp"
#include "core/files/project_fs.hpp"

namespace vorin {

// The provider transport: its two HTTP clients, origins and time limits.
// Defined by the transport; the service only keeps it.
struct AiHttp;
struct AiLadderMemory;

// Opens a URL in the desktop's browser; the error is the reason it could not.
using AiBrowserOpener = std::function<Result<void, std::string>(const std::string& url)>;

struct AiService {
  std::filesystem::path data_dir;  // ai.json lies directly in it
  std::shared_ptr<ProjectFs> files;
  std::shared_ptr<KeyStore> keys;
  std::shared_ptr<AiHttp> http;
  AiBrowserOpener browser;
  // What providers told of their models (filled by the list fetches and the
  // model details, emptied per provider by forget_provider_caches).
  AiModelListCache model_lists;
  AiModelDetailsCache model_details;
  AiListsTried lists_tried;
  // What model calls learned of each model's accepted requests.
  std::shared_ptr<AiLadderMemory> call_steps;

  // Held for the whole of every load, change and save of ai.json, and
  // around the credential store calls that must match the saved endpoint.
  std::mutex settings_lock;

  AiJobTable signin_jobs;
  AiJobTable memory_jobs;
  AiJobTable task_jobs;
  std::mutex busy_projects_mutex;  // leaf: guards busy_projects
  std::set<std::string> busy_projects;  // roots of projects with a running task

  // Whether ChatGPT account sign-in is offered: false, and nothing sets it.
  bool chatgpt_available = false;
  // The signed-in ChatGPT account's short-lived access token.
  ChatgptTokenCache chatgpt_tokens;
  // A memory build or clear is running (one at a time, service-wide).
  std::atomic<bool> memory_busy{false};
};

struct AiServiceParts {
  std::filesystem::path data_dir;
  std::shared_ptr<ProjectFs> files;
  std::shared_ptr<KeyStore> keys;
  std::shared_ptr<AiHttp> http;
  AiBrowserOpener browser;
};

// A service with empty caches, tables and sets and both switches off.
std::shared_ptr<AiService> ai_service_new(AiServiceParts parts);

// The once-filled slot of the shared service. Building runs without the
// lock; when two first callers race, the one that finds the slot filled
// drops its own.
class AiServiceSlot {
 public:
  Result<std::shared_ptr<AiService>> get_or_build(const std::function<Result<std::shared_ptr<AiService>>()>& build);

 private:
  std::mutex mutex_;  // leaf: guards service_
  std::shared_ptr<AiService> service_;
};

// ai.json loaded under the settings lock.
Result<AiFile> read_ai_settings(AiService& service);

// Loads ai.json, applies `change` and saves, all under the settings lock; a
// failing change saves nothing.
Status change_ai_settings(AiService& service, const std::function<Status(AiFile&)>& change);

// Drops the provider's live list, model details, tried mark and learned
// request steps, one cache after the other.
void forget_provider_caches(AiService& service, AiProviderId provider);
// Drops every learned request step (the streaming call's cache).
void forget_all_call_steps(AiService& service);

// Clears memory_busy when dropped.
class MemoryJobGuard {
 public:
  explicit MemoryJobGuard(AiService& service) : service_(&service) {}
  MemoryJobGuard(MemoryJobGuard&& other) noexcept : service_(std::exchange(other.service_, nullptr)) {}
  MemoryJobGuard(const MemoryJobGuard&) = delete;
  MemoryJobGuard& operator=(const MemoryJobGuard&) = delete;
  MemoryJobGuard& operator=(MemoryJobGuard&&) = delete;
  ~MemoryJobGuard() {
    if (service_ != nullptr) service_->memory_busy.store(false);
  }

 private:
  AiService* service_;
};

// Claims memory_busy; busy naming root/.vorin/ai while a build or a clear runs.
Result<MemoryJobGuard> begin_memory_job(AiService& service, const std::filesystem::path& root);

}  // namespace vorin
