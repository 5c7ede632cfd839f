#include "core/project/project_watch.hpp"

#include "core/collections/collection_operations.hpp"
#include "core/collections/collections_file.hpp"

#include <algorithm>
#include <system_error>
#include <thread>

#include "core/conflicts/conflict_names.hpp"
#include "base/log_line.hpp"
#include "core/conflicts/conflict_arrival.hpp"
#include "core/project/project_file.hpp"
#include "core/project/project_hooks.hpp"
#include "core/project/project_log_text.hpp"
#include "core/project/project_rescan.hpp"
#include "core/project/rescan_links.hpp"
#include "core/research/research_index.hpp"
#include "core/research/research_names.hpp"
#include "core/revisions/revision_rounds.hpp"

namespace vorin {
namespace {


std::optional<std::filesystem::path> relative_under(const std::filesystem::path& path,
                                                    const std::filesystem::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing separator of the root
    if (p == path.end() || *p != *r) return std::nullopt;
  }
  std::filesystem::path rel;
  for (; p != path.end(); ++p) rel /= *p;
  return rel;
}

std::string first_component(const std::filesystem::path& rel) {
  return rel.empty() ? std::string() : rel.begin()->string();
}

bool is_own(ProjectState& state, const std::filesystem::path& abs) {
  return is_own_write(state.files.own_writes, *state.files.fs, abs);
}

bool is_folder(ProjectState& state, const std::filesystem::path& abs) {
  auto entry = state.files.fs->stat(abs);
  return entry.ok() && entry.value() && entry.value()->is_dir;
}

bool under(const std::string& rel, std::string_view folder) {
  return rel == folder || (rel.size() > folder.size() && rel.starts_with(folder) && rel[folder.size()] == '/');
}

// A revision round changed from outside: the first path under ".vorin/revisions" that is no
// temporary file, conflict copy, folder or own write.
bool revisions_changed(ProjectState& state, const std::vector<std::filesystem::path>& paths) {
  for (const auto& abs : paths) {
    auto rel = relative_under(abs, state.files.root);
    if (!rel || !under(rel->generic_string(), ".vorin/revisions")) continue;
    const std::string name = abs.filename().string();
    if (name.ends_with(kTmpSuffix) || is_conflict_copy_name(name) || is_folder(state, abs) || is_own(state, abs))
      continue;
    return true;
  }
  return false;
}

}  // namespace

std::vector<std::filesystem::path> map_batch_paths(const std::vector<std::filesystem::path>& paths,
                                                   const std::filesystem::path& root,
                                                   const std::filesystem::path& canonical_root) {
  std::vector<std::filesystem::path> mapped;
  mapped.reserve(paths.size());
  for (const auto& path : paths) {
    if (!relative_under(path, root) && !canonical_root.empty()) {
      if (auto rel = relative_under(path, canonical_root)) {
        mapped.push_back(rel->empty() ? root : root / *rel);
        continue;
      }
    }
    mapped.push_back(path);
  }
  return mapped;
}

std::vector<ProjectEvent> handle_watch_batch(ProjectState& state, const std::vector<std::filesystem::path>& paths) {
  // Revision rounds changed from outside: the history job hears of it through the write counter,
  // the cached round states go and the front end gets the rounds as they now stand.
  std::optional<ProjectEvent> revisions_event;
  if (revisions_changed(state, paths)) {
    state.files.write_counter->fetch_add(1);
    round_states_of(state).clear();
    auto status = revision_rounds_load(state.files);
    if (status.ok()) {
      revisions_event = ProjectEvent::of(ProjectEventKind::RevisionsChanged, status.value());
    } else {
      log_line("revisions not listed: " + app_error_text(state.files, status.error()));
    }
  }

  std::vector<std::string> changed;
  for (const auto& abs : paths) {
    auto rel = relative_under(abs, state.files.root);
    if (!rel || rel->empty()) continue;
    const std::string first = first_component(*rel);
    if (first == ".vorin" || first == ".git") continue;
    if (abs.filename().string().ends_with(kTmpSuffix)) continue;
    if (is_own(state, abs)) continue;
    std::string text = rel->generic_string();
    if (std::find(changed.begin(), changed.end(), text) == changed.end()) changed.push_back(std::move(text));
  }
  std::vector<ProjectEvent> events;
  if (changed.empty()) {
    if (revisions_event) events.push_back(std::move(*revisions_event));
    return events;
  }

  state.files.write_counter->fetch_add(1);
  auto notices = record_conflict_notices(state.files, state.config.id, changed, state.clock->now_system());
  for (auto& event : conflict_arrival_events(state, notices)) events.push_back(std::move(event));

  const auto has = [&](std::string_view path) { return std::find(changed.begin(), changed.end(), path) != changed.end(); };
  bool reloaded = false;
  if (has(kProjectFileName)) {
    auto reload = project_reload_config(state);
    if (reload.ok()) {
      reloaded = reload.value();
    } else {
      log_line("vorin.yaml not reloaded: " + app_error_text(state.files, reload.error()));
    }
  }
  const bool tree_touched = std::any_of(changed.begin(), changed.end(), [](const std::string& p) {
    return p != kProjectFileName && p != kCollectionsFile && !under(p, "_assets");
  });
  if (tree_touched)
    for (const ExternalChange& change : project_rescan_and_diff(state)) events.push_back(external_change_event(change));
  // The asset list is answered by its own service; without it this step sends none of its events.
  if (has(kCollectionsFile)) {
    auto collections = collections_load(state);
    if (!collections.ok())
      log_line(std::string(kCollectionsFile) + ": " + app_error_text(state.files, collections.error()));
    events.push_back(ProjectEvent::of(ProjectEventKind::CollectionsChanged,
                                      collections.ok() ? collections.value() : std::vector<Collection>{}));
  }
  if (std::any_of(changed.begin(), changed.end(), [](const std::string& p) { return under(p, kResearchFolder); })) {
    auto listing = research_index_scan(state);
    if (listing.ok()) {
      events.push_back(ProjectEvent::of(ProjectEventKind::ResearchChanged, listing.value()));
    } else {
      log_line("research not listed: " + app_error_text(state.files, listing.error()));
    }
  }
  if (reloaded) events.push_back(ProjectEvent::of(ProjectEventKind::ProjectReloaded, project_snapshot_locked(state)));
  if (has("timeline.yaml")) events.push_back(ProjectEvent::timeline_changed());
  end_project_operation(state, OperationEnd{ChangeReach::Project});
  for (auto& event : take_project_events(state)) events.push_back(std::move(event));
  if (revisions_event) events.push_back(std::move(*revisions_event));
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
    arrivals = conflict_arrival_events(*guard, std::exchange(guard->conflict_notices, {}));
  }
  emit_project_events(std::move(arrivals), emitter);

  std::error_code ec;
  const std::filesystem::path canonical_root = std::filesystem::canonical(root, ec);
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
    log_line("file watcher not started: " + watcher.error().text);
  }
  std::thread(external_change_poller, project.state, project.alive, emitter, kExternalPollInterval).detach();
}

}  // namespace vorin
