/*
 * Holds what the commands share: the replaceable services, the worker runtime and the slot of the
 * open project. The methods here reach the slot through lock_project_slot, copy or take the shared
 * pointer under the lock, and release it before slower work such as closing. A project taken out
 * of the slot stays alive while another holder still has a pointer to it.
 */
#include "commands/framework/app_state.hpp"

#include <utility>

#include "commands/app/open_in_os.hpp"
#include "core/ai/ai_service.hpp"
#include "core/app/open_in_browser.hpp"

namespace vorin {

AppState::AppState(AppServices services)
    : services_(std::move(services)), ai_service_slot_(std::make_shared<AiServiceSlot>()) {}

// The body runs before the members are destroyed, so the runtime shuts down while the slot, its
// mutex and the services still exist.
AppState::~AppState() { runtime_.shutdown(); }

Status AppState::open_in_desktop(const std::filesystem::path& path, bool reveal) const {
  return services_.opener ? services_.opener(path, reveal) : open_in_os(path, reveal);
}

Result<void, std::string> AppState::open_url(const std::string& url) const {
  return services_.url_opener ? services_.url_opener(url) : open_in_browser(url);
}

std::shared_ptr<KeyStore> AppState::key_store(const std::string& service_name) const {
  // Unlike the two openers above there is no fallback: without a factory the result is null, and
  // callers must check for it.
  return services_.key_store ? services_.key_store(service_name) : nullptr;
}

AppState::SlotGuard AppState::lock_project_slot() {
  // Tried without blocking first, so the pool is told about a waiting worker only when the slot is
  // really contended.
  std::unique_lock lock(slot_mutex_, std::try_to_lock);
  if (!lock.owns_lock()) {
    // The holder may run a long operation: let the worker pool move on meanwhile.
    ThreadPool::WaitingSection waiting(&runtime_.workers());
    lock.lock();
  }
  // The guard takes over the lock, so the slot stays locked for as long as the caller keeps the
  // guard.
  return SlotGuard(std::move(lock), &slot_);
}

std::optional<std::filesystem::path> AppState::current_project_root() {
  std::shared_ptr<OpenProject> project;
  {
    SlotGuard slot = lock_project_slot();
    if (slot.empty()) return std::nullopt;
    project = slot.project();
  }
  // Runs after the lock is released; the local pointer keeps the project alive even if another
  // thread empties the slot meanwhile.
  return project_root(*project);
}

IpcResult<std::shared_ptr<OpenProject>> AppState::shared_open_project() {
  SlotGuard slot = lock_project_slot();
  if (slot.empty()) return to_ipc_error(AppError::no_project());
  return slot.project();
}

std::shared_ptr<OpenProject> AppState::take_open_project() {
  SlotGuard slot = lock_project_slot();
  // Reading and clearing happen under one lock, so of two threads closing at once one gets the
  // project and the other gets null.
  return std::exchange(slot.project(), nullptr);
}

std::optional<Status> AppState::close_open_project() {
  std::shared_ptr<OpenProject> project = take_open_project();
  // No value means there was nothing to close, which differs from a Status that reports how a
  // close went.
  if (!project) return std::nullopt;
  return close_project_handle(std::move(project));
}

void AppState::close_on_exit(std::chrono::milliseconds wait) {
  close_project_on_exit(close_counter_, [this] { return close_open_project(); }, wait);
}

}  // namespace vorin
