#pragma once
// Watching an open project's folder: outside changes (sync tools, other editors) become updated
// in-memory state and project events; the program's own writes are recognised and pass
// silently. A poller retries a rescan that is still owed. Each step takes the project lock and
// emits only after releasing it.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/project/open_project.hpp"
#include "platform/watch/fs_event.hpp"

namespace vorin {

inline constexpr std::chrono::seconds kExternalPollInterval{5};

// Installs the emitter, sends the arrival events of conflict copies found while loading, starts
// the watcher (a failure is logged "file watcher not started: {}") and the poller.
void project_start_watch(OpenProject& project, ProjectEmitter emitter);

// The absolute paths of one batch, each mapped back under `root` when it names a place under the
// root's resolved form.
std::vector<std::filesystem::path> map_batch_paths(const std::vector<std::filesystem::path>& paths,
                                                   const std::filesystem::path& root,
                                                   const std::filesystem::path& canonical_root);

// The path below `root`, or none when it lies elsewhere.
std::optional<std::filesystem::path> relative_under(const std::filesystem::path& path,
                                                    const std::filesystem::path& root);
// The project-relative path is `folder` or lies below it.
bool path_within(std::string_view rel, std::string_view folder);
// The change is one of the program's own writes.
bool is_own_change(ProjectState& state, const std::filesystem::path& abs);
// The absolute path names a folder now.
bool names_folder(ProjectState& state, const std::filesystem::path& abs);

// One debounced batch, under the project lock: gives the events to send, in this order: the
// features' `outside_arrived`, the tree's changes, the features' `outside_changed`, the
// project reloaded, the timeline, the after-operation events, the features' `outside_seen`.
std::vector<ProjectEvent> handle_watch_batch(ProjectState& state, const std::vector<std::filesystem::path>& paths);

// The poller's body: every interval, while alive, one poll step.
void external_change_poller(std::shared_ptr<ProjectShared> shared, std::shared_ptr<std::atomic<bool>> alive,
                            ProjectEmitter emitter, std::chrono::milliseconds interval = kExternalPollInterval);

}  // namespace vorin
