#pragma once
// AppState: the one application state every command reaches. It holds the
// open-project slot, the count of project closes in progress, the async
// runtime, the process environment and the way events reach the front end.
// Where the slot's lock stands among the others: docs/conventions.md, "Locks".

#include <chrono>
#include <functional>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/ordered_mutex.hpp"
#include "commands/framework/app_events.hpp"
#include "commands/app/compiled_files.hpp"
#include "commands/ipc/ipc_result.hpp"
#include "commands/framework/open_project_seam.hpp"
#include "commands/framework/runtime.hpp"
#include "core/app/profile.hpp"
#include "core/app/project_close.hpp"

namespace vorin {

class AiServiceSlot;
class KeyStore;
struct AiHttp;

struct AppServices {
  EnvLookup env = process_env();
  SendEvent send_event;  // none: events are dropped
  // Hands a file (or, revealing, the folder that holds it) to the desktop; none: open_in_os.
  std::function<Status(const std::filesystem::path&, bool reveal)> opener;
  // Shows a web address in the desktop's browser; none: open_in_browser.
  std::function<Result<void, std::string>(const std::string& url)> url_opener;
  // The AI service's credential store for a service name; none: the desktop's Secret Service.
  std::function<std::shared_ptr<KeyStore>(const std::string& service_name)> key_store;
  // The AI service's provider transport; none: the build's provider origins
  // through the system's trust store and proxy.
  std::function<Result<std::shared_ptr<AiHttp>>()> ai_transport;
};

class AppState {
 public:
  explicit AppState(AppServices services = {});
  ~AppState();
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  // Access to the open-project slot while the guard lives.
  class SlotGuard {
   public:
    std::shared_ptr<OpenProject>& project() { return *slot_; }
    bool empty() const { return *slot_ == nullptr; }

   private:
    friend class AppState;
    SlotGuard(std::unique_lock<OrderedMutex> lock, std::shared_ptr<OpenProject>* slot)
        : lock_(std::move(lock)), slot_(slot) {}
    std::unique_lock<OrderedMutex> lock_;
    std::shared_ptr<OpenProject>* slot_;
  };

  SlotGuard lock_project_slot();

  // The open project's root folder, or nothing; the slot is held only to copy it.
  std::optional<std::filesystem::path> current_project_root();

  // A shared handle to the open project, taken with the slot held only while
  // copying; no_project "no project is open" when the slot is empty.
  IpcResult<std::shared_ptr<OpenProject>> shared_open_project();

  // Runs `op(OpenProject&)` with the slot held for the whole operation. Its
  // AppError becomes the IpcError record; an empty slot is no_project.
  template <class Op>
  auto with_open_project(Op&& op) -> IpcResult<result_value_t<std::invoke_result_t<Op&, OpenProject&>>> {
    SlotGuard slot = lock_project_slot();
    if (slot.empty()) return to_ipc_error(AppError::no_project());
    return to_ipc_result(op(*slot.project()));
  }

  // Takes the open project out of the slot; null when none is open.
  std::shared_ptr<OpenProject> take_open_project();

  // Takes the open project out of the slot and closes it on this thread;
  // nothing when none was open. The exit step's close.
  std::optional<Status> close_open_project();

  // The exit step: closes the open project, then waits at most `wait` for
  // closes still running elsewhere.
  void close_on_exit(std::chrono::milliseconds wait = kExitCloseWait);

  const std::shared_ptr<CloseCounter>& close_counter() const { return close_counter_; }
  Runtime& runtime() { return runtime_; }
  const EnvLookup& env() const { return services_.env; }
  const SendEvent& send_event() const { return services_.send_event; }
  // Through the services' opener.
  Status open_in_desktop(const std::filesystem::path& path, bool reveal) const;
  // Through the services' URL opener.
  Result<void, std::string> open_url(const std::string& url) const;
  CompiledFiles& compiled_files() { return compiled_files_; }
  // Through the services' key store; null when they name none.
  std::shared_ptr<KeyStore> key_store(const std::string& service_name) const;
  // The services' AI transport maker; none when they name none.
  const std::function<Result<std::shared_ptr<AiHttp>>()>& ai_transport() const { return services_.ai_transport; }
  // Where the AI service is kept once built (commands/app/ai_service_handle.hpp).
  AiServiceSlot& ai_service_slot() { return *ai_service_slot_; }

 private:
  AppServices services_;
  std::shared_ptr<CloseCounter> close_counter_ = std::make_shared<CloseCounter>();
  OrderedMutex slot_mutex_{LockRank::AppSlot};
  std::shared_ptr<OpenProject> slot_;
  CompiledFiles compiled_files_;
  std::shared_ptr<AiServiceSlot> ai_service_slot_;
  Runtime runtime_;
};

}  // namespace vorin
