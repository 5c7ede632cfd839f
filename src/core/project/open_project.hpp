#pragma once
// OpenProject: the one handle of an open project. Its ProjectState sits behind
// one mutex reached through project_lock; the history context is shared with
// the project's background threads; dropping the handle closes the project
// (statistics written, open flag cleared).

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "core/project/project_state.hpp"
#include "core/project/sync_root.hpp"
#include "core/project/warm_files.hpp"
#include "platform/watch/fs_event.hpp"

namespace vorin {

struct ProjectShared {
  std::mutex mutex;
  ProjectState state;
};

// The project's history machinery as the background threads share it. The
// history itself is not set up here: the slot keeps the reason it is not available.
struct HistoryContext {
  std::shared_ptr<ProjectShared> state;
  std::shared_ptr<ProjectFs> fs;
  Path root;
  SharedCounter write_counter;
  SharedCounter folder_op_counter;
  std::shared_ptr<std::atomic<bool>> alive;

  std::mutex history_mutex;
  std::string history_unavailable = "history is not set up";

  std::mutex clock_mutex;
  std::shared_ptr<ProjectClock> clock;

  std::mutex device_mutex;
  std::optional<std::string> device;

  std::mutex timing_mutex;
  std::chrono::seconds checkpoint_idle{300};
  std::chrono::seconds checkpoint_interval{600};

  std::mutex listener_mutex;
  ProjectEmitter listener;

  // Threads waiting in project_lock.
  std::atomic<int> lock_waiters{0};
};

class OpenProject {
 public:
  OpenProject() = default;
  OpenProject(const OpenProject&) = delete;
  OpenProject& operator=(const OpenProject&) = delete;
  // Closes the project: alive cleared, open flag cleared, pending statistics
  // written (lost rows logged).
  ~OpenProject();

  std::shared_ptr<ProjectShared> state;
  std::shared_ptr<HistoryContext> history;
  std::shared_ptr<std::atomic<bool>> alive;
  std::unique_ptr<WatchHandle> watcher;
  ProjectEmitter emitter;
};

using OpenProjectPtr = std::unique_ptr<OpenProject>;

// The guard of the project mutex, giving the state.
class ProjectGuard {
 public:
  explicit ProjectGuard(ProjectShared& shared) : lock_(shared.mutex), state_(&shared.state) {}
  ProjectState& operator*() { return *state_; }
  ProjectState* operator->() { return state_; }

 private:
  std::unique_lock<std::mutex> lock_;
  ProjectState* state_;
};

struct ProjectLoadOptions {
  // Hears of each document read while the folder is loaded (from the reading threads).
  ProgressFn progress;
  // The project's clock; the system clock when none.
  std::shared_ptr<ProjectClock> clock;
};

struct SyncDetectOptions {
  EnvLookup env = process_env_lookup();
};

// The project in `folder` on the disk.
Result<OpenProjectPtr> project_open(const Path& folder, const ProjectLoadOptions& options = {});
// The project in `folder` through `fs`: project_open_with_fs with the process environment.
Result<OpenProjectPtr> project_open(std::shared_ptr<ProjectFs> fs, const Path& folder,
                                    const ProjectLoadOptions& options = {});
// Sets the in-synced-folder flag from the sync-root detection, then loads.
Result<OpenProjectPtr> project_open_with_fs(std::shared_ptr<ProjectFs> fs, const Path& folder,
                                            const SyncDetectOptions& detect, const ProjectLoadOptions& options = {});
// Reads "vorin.yaml", records sync-conflict copies, runs the rescan pass and
// builds the state. `not_a_project` without a project file.
Result<OpenProjectPtr> project_load(ProjectFiles files, const ProjectLoadOptions& options = {});

ProjectGuard project_lock(OpenProject& project);
Path project_root(OpenProject& project);
ProjectSnapshot project_snapshot(OpenProject& project);
ProjectSnapshot project_snapshot_locked(ProjectState& state);

void project_set_emitter(OpenProject& project, ProjectEmitter emitter);
void history_set_device(HistoryContext& history, const std::string& device);
DateTime history_clock_now(HistoryContext& history);
// Tells the open project the device name that names its statistics log.
void project_set_device(OpenProject& project, const std::string& device);

// Clears the open flag and alive and stops the watcher: the handle's close up to its drop.
void project_stop(OpenProject& project);
// Clears the open flag and alive, stops the watcher, then drops the handle.
void close_project_handle(OpenProjectPtr project);


}  // namespace vorin
