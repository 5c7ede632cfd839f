#pragma once
// The updater's one state of the process: the settings and check history of "update.json", the
// phase with its failure, offer and progress, the verified package while it waits to be
// installed, and whether updating is offered at all (decided once, when the service is made).
// Each change the front end should see is published as a status snapshot, sent once the state
// lock is released.
// While a disabled reason is present nothing is checked, downloaded or installed.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/app/data_folders.hpp"
#include "core/app/semantic_version.hpp"
#include "core/app/update_file.hpp"
#include "core/app/update_status.hpp"
#include "core/files/project_fs.hpp"
#include "platform/time/rfc3339.hpp"

namespace vorin {

using UpdateStatusEmitter = std::function<void(const UpdateStatus&)>;
using UpdateClock = std::function<DateTime()>;
// Set to stop the running download; each download gets a fresh one.
using UpdateCancelFlag = std::shared_ptr<std::atomic<bool>>;

struct UpdateRuntime {
  std::optional<UpdateProgress> progress;
  UpdateFile file;
  std::optional<UpdateOffer> offer;
  std::optional<std::string> ready_package;  // the verified package, while ready or installing
  UpdateCancelFlag cancel = std::make_shared<std::atomic<bool>>(false);
  std::optional<DateTime> last_progress_publish;
  bool checking = false;
  bool manual = false;  // the running check or download was asked for by the user
  UpdatePhase phase = UpdatePhase::Idle;
  std::optional<UpdateFailure> failure;
};

class UpdateService {
 public:
  UpdateService(std::shared_ptr<ProjectFs> fs, DataRoot data_root, std::string version, UpdateFlavour flavour,
                std::optional<DisabledReason> disabled, UpdateClock clock, UpdateStatusEmitter emitter);
  // Stops a running download and waits for its thread.
  ~UpdateService();
  UpdateService(const UpdateService&) = delete;
  UpdateService& operator=(const UpdateService&) = delete;

  const std::optional<DisabledReason>& disabled() const { return disabled_; }
  UpdateFlavour flavour() const { return flavour_; }
  const SemanticVersion& running_version() const { return running_; }
  DateTime now() const { return clock_(); }

  // The snapshot now.
  UpdateStatus status();
  // Stores what the patch gives, saves the file and publishes; answers the status. Turning
  // `auto` off while an automatic download runs stops that download.
  UpdateStatus set_settings(const UpdateSettingsPatch& patch);

  // For the jobs: the state lock, the state it guards, and what is done while holding it.
  std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }
  UpdateRuntime& runtime(const std::unique_lock<std::mutex>& held);
  UpdateStatus status_locked() const;
  // A failed save is only logged.
  void save_locked();
  // Hands a snapshot to the front end; called with the lock released.
  void publish(const UpdateStatus& status) const;
  // Woken whenever a check ends.
  std::condition_variable& check_finished() { return check_finished_; }
  // Runs `job` on the download thread; at most one download runs (no check starts while one
  // does), so the thread before it has ended or is ending.
  void start_download(std::function<void()> job);
  // Waits until the download thread, if one ran, has ended.
  void join_download();

 private:
  std::shared_ptr<ProjectFs> fs_;
  DataRoot data_root_;
  std::string version_;
  SemanticVersion running_;
  UpdateFlavour flavour_;
  std::optional<DisabledReason> disabled_;
  UpdateClock clock_;
  UpdateStatusEmitter emitter_;
  std::mutex mutex_;
  std::condition_variable check_finished_;
  UpdateRuntime runtime_;
  std::mutex thread_mutex_;
  std::thread download_;
};

// Reads the file, logs the disabled reason when there is one ("update: disabled (platform)").
// The clock gives every time stamp of the updater (the system's UTC time unless given).
std::unique_ptr<UpdateService> init_update_state(std::shared_ptr<ProjectFs> fs, DataRoot data_root,
                                                 std::string_view version, UpdateFlavour flavour,
                                                 std::optional<DisabledReason> disabled, UpdateStatusEmitter emitter,
                                                 UpdateClock clock = now_utc);

}  // namespace vorin
