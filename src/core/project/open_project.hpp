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

#include "base/ordered_mutex.hpp"
#include "base/result.hpp"
#include "core/project/history_context.hpp"
#include "core/project/project_state.hpp"
#include "core/project/sync_root.hpp"
#include "core/project/open_prefetch.hpp"
#include "core/project/warm_files.hpp"
#include "platform/watch/fs_event.hpp"

namespace vorin {

struct ProjectShared {
  OrderedMutex mutex{LockRank::Project};
  ProjectState state;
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
  std::unique_lock<OrderedMutex> lock_;
  ProjectState* state_;
};

struct ProjectLoadOptions {
  // Hears of each document read while the folder is loaded (from the reading threads).
  ProgressFn progress;
  // The project's clock; the system clock when none.
  std::shared_ptr<ProjectClock> clock;
  // What a read-ahead of the same folder found; its files are not read again.
  std::shared_ptr<OpenPrefetch> prefetched;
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
// The project lock as a history operation takes it: counted in the context's
// lock waiters while it waits.
ProjectGuard history_project_lock(HistoryContext& context);
Path project_root(OpenProject& project);
ProjectSnapshot project_snapshot(OpenProject& project);
ProjectSnapshot project_snapshot_locked(ProjectState& state);

void project_set_emitter(OpenProject& project, ProjectEmitter emitter);
// Tells the open project the device name that names its statistics log.
void project_set_device(OpenProject& project, const std::string& device);

// Clears the open flag and alive and stops the watcher: the handle's close up to its drop.
void project_stop(OpenProject& project);
// Clears the open flag and alive, stops the watcher, then drops the handle.
void close_project_handle(OpenProjectPtr project);


}  // namespace vorin
