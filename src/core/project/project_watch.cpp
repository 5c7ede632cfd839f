/*
 * Turns file system notifications into state changes and project events. project_start_watch sets
 * up two sources: the watcher's handler, which maps a batch with map_batch_paths and passes it to
 * handle_watch_batch, and a poller thread that calls project_poll_changes at an interval. Both own
 * the shared state and the `alive` flag through shared pointers, so neither depends on the
 * OpenProject object itself. Clearing `alive` stops both from emitting.
 */
#include "core/project/project_watch.hpp"

#include <algorithm>
#include <system_error>
#include <thread>

#include "base/log_line.hpp"
#include "core/project/project_file.hpp"
#include "core/project/project_hooks.hpp"
#include "core/project/project_log_text.hpp"
#include "core/project/project_rescan.hpp"
#include "core/project/rescan_links.hpp"

namespace vorin {
namespace {

std::string first_component(const std::filesystem::path& rel) {
  return rel.empty() ? std::string() : rel.begin()->string();
}

// A file the binder tree holds: not the project file, a feature's file beside the tree or an asset.
bool in_tree(const std::string& path) {
  // A batch that touches nothing but such paths causes no rescan in handle_watch_batch.
  if (path == kProjectFileName || path_within(path, "_assets")) return false;
  const auto& beside = project_hooks().files_beside_tree;
  return std::find(beside.begin(), beside.end(), path) == beside.end();
}

void run_batch_hooks(const std::vector<void (*)(ProjectState&, const OutsideChanges&, std::vector<ProjectEvent>&)>& hooks,
                     ProjectState& state, const OutsideChanges& changes, std::vector<ProjectEvent>& events) {
  for (auto hook : hooks) hook(state, changes, events);
}

}  // namespace

std::optional<std::filesystem::path> relative_under(const std::filesystem::path& path,
                                                    const std::filesystem::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing separator of the root
    // Whole components are compared as written, so /a/bc does not lie under /a/b, and nothing is
    // resolved or case-folded here.
    if (p == path.end() || *p != *r) return std::nullopt;
  }
  std::filesystem::path rel;
  for (; p != path.end(); ++p) rel /= *p;
  return rel;
}

bool path_within(std::string_view rel, std::string_view folder) {
  // The slash test keeps "codex2/x" out of "codex". The length test comes first so that the index
  // is in range.
  return rel == folder || (rel.size() > folder.size() && rel.starts_with(folder) && rel[folder.size()] == '/');
}

bool is_own_change(ProjectState& state, const std::filesystem::path& abs) {
  return is_own_write(state.files.own_writes, *state.files.fs, abs);
}

bool names_folder(ProjectState& state, const std::filesystem::path& abs) {
  auto entry = state.files.fs->stat(abs);
  return entry.ok() && entry.value() && entry.value()->is_dir;
}

std::vector<std::filesystem::path> map_batch_paths(const std::vector<std::filesystem::path>& paths,
                                                   const std::filesystem::path& root,
                                                   const std::filesystem::path& canonical_root) {
  std::vector<std::filesystem::path> mapped;
  mapped.reserve(paths.size());
  for (const auto& path : paths) {
    // With root /link/book resolving to /data/book, the path /data/book/a.md becomes
    // /link/book/a.md. A path under neither stays as it is and handle_watch_batch drops it later.
    // An empty canonical root means it could not be resolved, so nothing is mapped.
    if (!relative_under(path, root) && !canonical_root.empty()) {
      if (auto rel = relative_under(path, canonical_root)) {
        // Joining an empty path would add a trailing separator, so the root is given as it is.
        mapped.push_back(rel->empty() ? root : root / *rel);
        continue;
      }
    }
    mapped.push_back(path);
  }
  return mapped;
}

std::vector<ProjectEvent> handle_watch_batch(ProjectState& state, const std::vector<std::filesystem::path>& paths) {
  std::vector<std::string> changed;
  for (const auto& abs : paths) {
    auto rel = relative_under(abs, state.files.root);
    // Drops paths outside the project and the root folder itself, for which the relative path is
    // empty.
    if (!rel || rel->empty()) continue;
    const std::string first = first_component(*rel);
    if (first == ".vorin" || first == ".git") continue;
    if (abs.filename().string().ends_with(kTmpSuffix)) continue;
    if (is_own_change(state, abs)) continue;
    std::string text = rel->generic_string();
    // One save can raise several notifications for a path; each path is kept once, in order of
    // arrival.
    if (std::find(changed.begin(), changed.end(), text) == changed.end()) changed.push_back(std::move(text));
  }
  const ProjectHooks& hooks = project_hooks();
  const OutsideChanges changes{paths, changed};
  // Sent after everything else of the batch.
  std::vector<ProjectEvent> last;
  // These hooks run even when every path was filtered out, and they get the raw paths as well as
  // the filtered ones.
  run_batch_hooks(hooks.outside_seen, state, changes, last);
  std::vector<ProjectEvent> events;
  if (changed.empty()) return last;

  // Reached only when some change came from outside, so a batch of the program's own writes does
  // not raise the counter here.
  state.files.write_counter->fetch_add(1);
  run_batch_hooks(hooks.outside_arrived, state, changes, events);

  const auto has = [&](std::string_view path) { return std::find(changed.begin(), changed.end(), path) != changed.end(); };
  bool reloaded = false;
  if (has(kProjectFileName)) {
    // The settings are read before the rescan and before the snapshot below. If that fails, the
    // old settings stay and the rest of the batch still goes on.
    auto reload = project_reload_config(state);
    if (reload.ok()) {
      reloaded = reload.value();
    } else {
      log_line("vorin.yaml not reloaded: " + app_error_text(state.files, reload.error()));
    }
  }
  if (std::any_of(changed.begin(), changed.end(), in_tree))
    for (const ExternalChange& change : project_rescan_and_diff(state)) events.push_back(external_change_event(change));
  // The asset list is answered by its own service; without it this step sends none of its events.
  run_batch_hooks(hooks.outside_changed, state, changes, events);
  // Taken after the rescan, so the snapshot shows the new settings together with the new tree.
  if (reloaded) events.push_back(ProjectEvent::of<ProjectEventKind::ProjectReloaded>(project_snapshot_locked(state)));
  if (has("timeline.yaml")) events.push_back(ProjectEvent::timeline_changed());
  end_project_operation(state, OperationEnd{ChangeReach::Project});
  for (auto& event : take_project_events(state)) events.push_back(std::move(event));
  for (auto& event : last) events.push_back(std::move(event));
  return events;
}

void external_change_poller(std::shared_ptr<ProjectShared> shared, std::shared_ptr<std::atomic<bool>> alive,
                            ProjectEmitter emitter, std::chrono::milliseconds interval) {
  constexpr std::chrono::milliseconds kSlice{100};
  while (alive->load()) {
    // Sleeps the interval in slices, so that a closed project lets the thread go soon.
    for (auto slept = std::chrono::milliseconds::zero(); slept < interval && alive->load(); slept += kSlice)
      std::this_thread::sleep_for(std::min(kSlice, interval - slept));
    if (!alive->load()) return;
    std::vector<ProjectEvent> events;
    {
      ProjectGuard guard(*shared);
      events = project_poll_changes(*guard);
    }
    // Asked again, because the project may have been closed while the step ran.
    if (alive->load()) emit_project_events(std::move(events), emitter);
  }
}

void project_start_watch(OpenProject& project, ProjectEmitter emitter) {
  std::shared_ptr<ProjectFs> fs;
  Path root;
  {
    ProjectGuard guard = project_lock(project);
    fs = guard->files.fs;
    root = guard->files.root;
  }
  project_set_emitter(project, emitter);
  std::vector<ProjectEvent> arrivals;
  {
    ProjectGuard guard = project_lock(project);
    for (auto hook : project_hooks().watch_started) hook(*guard, arrivals);
  }
  emit_project_events(std::move(arrivals), emitter);

  std::error_code ec;
  // On failure the path comes back empty, which turns the mapping in map_batch_paths off.
  const std::filesystem::path canonical_root = std::filesystem::canonical(root, ec);
  // Captures the shared pointers and copies of the paths, not `project`, since a batch may still
  // arrive on another thread while the project is closing.
  auto handler = [shared = project.state, alive = project.alive, emitter, root, canonical_root](WatchBatch batch) {
    if (!alive->load()) return;
    std::vector<std::filesystem::path> paths;
    for (auto& event : batch.events)
      for (auto& path : event.paths) paths.push_back(std::move(path));
    if (paths.empty()) return;
    std::vector<ProjectEvent> events;
    {
      ProjectGuard guard(*shared);
      events = handle_watch_batch(*guard, map_batch_paths(paths, root, canonical_root));
    }
    if (alive->load()) emit_project_events(std::move(events), emitter);
  };
  auto watcher = fs->watch(root, std::move(handler));
  if (watcher.ok()) {
    project.watcher = std::move(watcher).value();
  } else {
    // Not an error for the caller: the project stays open and the poller below still starts,
    // though it acts only on a pending rescan.
    log_line("file watcher not started: " + watcher.error().text);
  }
  // Nobody joins this thread. It ends by itself once `alive` is false, and its own shared pointers
  // keep the state in being until then.
  std::thread(external_change_poller, project.state, project.alive, emitter, kExternalPollInterval).detach();
}

}  // namespace vorin
