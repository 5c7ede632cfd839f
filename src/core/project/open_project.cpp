/*
 * Opens a project folder into one handle and closes it again. Loading reads the project file,
 * takes the folder lock, walks the tree for the opening hooks, reconciles it and moves the results
 * into a shared state; the history context is then built to point at that same state, clock and
 * alive flag. Later calls reach the state through a guard on its mutex, which goes through the
 * history context, so they need a handle that came from a load. Closing clears the flags first,
 * runs the closing hooks, and releases the folder lock last.
 */
#include "core/project/open_project.hpp"

#include "base/log_line.hpp"
#include "core/project/project_file.hpp"
#include "core/project/project_hooks.hpp"
#include "core/project/project_log_text.hpp"
#include "core/project/reconcile.hpp"
#include "core/project/rescan_links.hpp"
#include "core/files/disk_fs.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {

namespace {

// Numbers the loads within this process: fetch_add returns the old value, so adding 1 makes the
// first load "1" and the next "2", even when the same folder is opened twice.
std::atomic<std::uint64_t> load_counter{0};

// Every file of the project, depth first, passing over names beginning with
// "."; a folder that cannot be listed is skipped.
// The folders are listed ahead on several threads; the listings are kept in
// `prefetch` for the rescan pass, which then lists no folder again.
std::vector<std::string> list_project_files(const ProjectFiles& files, OpenPrefetch& prefetch) {
  // The empty string stands for the project root, and every key looked up in the loop below is a
  // path built from it. The test on dot names has to agree with the one in the loop.
  prefetch.listings = list_folders_ahead(
      files, {""}, [](std::string_view, const FsEntry& entry) { return !entry.name.empty() && entry.name.front() != '.'; },
      kWarmWorkers);
  std::vector<std::string> out;
  std::vector<std::string> stack{""};
  while (!stack.empty()) {
    std::string folder = std::move(stack.back());
    stack.pop_back();
    auto found = prefetch.listings.find(folder);
    // A missing or failed listing drops that folder and all below it, but does not fail the open.
    if (found == prefetch.listings.end() || !found->second.ok()) continue;
    const std::vector<FsEntry>* entries = &found->second.value();
    // Walking backwards pushes the last folder first, so the stack gives folders back in listing
    // order. Files are appended in reverse: with folders a and b and files x and y in the root,
    // the result is y, x, then the files under a, then those under b.
    for (auto it = entries->rbegin(); it != entries->rend(); ++it) {
      if (it->name.empty() || it->name.front() == '.') continue;
      // Children of the root get no leading slash, so paths stay project-relative: "a", then
      // "a/b".
      std::string path = folder.empty() ? it->name : folder + "/" + it->name;
      if (it->is_dir) {
        stack.push_back(std::move(path));
      } else {
        out.push_back(std::move(path));
      }
    }
  }
  return out;
}

// The project's working folder, locked while the project is open so that a second
// process (another profile, vorin-ipc) does not write beside this one. Where the
// folder cannot be made or locked (read-only media, a file system without locks)
// the project opens without it.
Result<std::shared_ptr<HeldLock>> hold_project_open_lock(ProjectFiles& files) {
  // A path that does not resolve fails the open, unlike the two cases below, which log the reason
  // and return an empty pointer.
  const Path folder = TRY(project_files_resolve(files, kProjectWorkFolder));
  if (auto made = files.fs->create_dir_all(folder); !made) {
    log_line("project not locked: " + made.error().text);
    return std::shared_ptr<HeldLock>();
  }
  auto held = files.fs->hold_lock(folder);
  if (held) return std::move(held).value();
  // Only this code means that someone else holds the lock, so it alone refuses the open. Other
  // lock errors count as a folder that cannot be locked.
  if (held.error().code == EWOULDBLOCK) {
    return AppError::busy_because("the project is open in another Vorin process (another profile or vorin-ipc): " +
                                  files.root.string());
  }
  log_line("project not locked: " + held.error().text);
  return std::shared_ptr<HeldLock>();
}

}  // namespace

// Clearing alive first tells holders of the shared flag to stop before the state is touched. A
// handle that was never filled has no state and ends here.
OpenProject::~OpenProject() {
  if (alive) alive->store(false);
  if (!state) return;
  {
    ProjectGuard guard(*state);
    guard->open = false;
    run_closing_hooks(*guard);
  }
  // Runs with the project mutex free but the folder lock still held, so no other process that
  // honours the lock can open the project until these hooks are done.
  if (history) run_closed_hooks(*history);
  {
    // The history context also owns the state, so a background thread may keep it in memory after
    // the handle is gone. The lock is therefore released by hand and not left to the state's
    // destruction.
    ProjectGuard guard(*state);
    // Closed: another process may open the project now.
    guard->open_lock.reset();
  }
}

Result<OpenProjectPtr> project_load(ProjectFiles files, const ProjectLoadOptions& options) {
  // The project file is read before the lock is taken, because taking the lock creates the work
  // folder; a folder that is no project is thus left untouched.
  auto text = TRY(project_files_read_opt(files, kProjectFileName));
  if (!text) return AppError::not_a_project(files.root.string());
  ProjectConfig config = TRY(read_project_file(files.root.string(), *text));
  std::shared_ptr<HeldLock> open_lock = TRY(hold_project_open_lock(files));

  std::shared_ptr<ProjectClock> clock = options.clock ? options.clock : system_project_clock();
  const auto now = clock->now_system();
  const DateTime opened_at = clock->now_local();

  // One walk: the listings made here serve the pass below. Those of a read-ahead are
  // not used: the folder may have changed while it read.
  OpenPrefetch own;
  // A read-ahead is used in place, so the walk overwrites its listings while the rest of what it
  // holds still reaches the reconcile pass.
  OpenPrefetch* prefetched = options.prefetched ? options.prefetched.get() : &own;
  const std::uint64_t writes_before = files.write_counter->load();
  std::vector<std::string> notices =
      run_opening_hooks(files, config.id, list_project_files(files, *prefetched), now);
  // Files moved away (sync conflict copies) changed folders the listings show: list again.
  if (files.write_counter->load() != writes_before) prefetched->listings.clear();

  // Must run before the moves below: it works on the local files and config that the state then
  // takes over. On failure the local folder lock is dropped with the return.
  ReconcileResult reconciled = TRY(reconcile_tree(files, now, nullptr, options.progress, nullptr, prefetched));

  auto shared = std::make_shared<ProjectShared>();
  ProjectState& state = shared->state;
  state.open_lock = std::move(open_lock);
  state.open_context = ProjectOpenContext{std::to_string(load_counter.fetch_add(1) + 1), ProjectBinding::Unknown};
  // From here on the local files value is spent; later lines read state.files instead.
  state.files = std::move(files);
  state.config = std::move(config);
  state.store = std::move(reconciled.store);
  state.rescan_memo = std::move(reconciled.memo);
  state.conflict_notices = std::move(notices);
  state.clock = clock;
  state.opened_at = opened_at;
  state.open = true;
  state.rescan_pending = reconciled.look_again;
  state.unreadable_files = std::move(reconciled.unreadable);

  {
    ProjectGuard guard(*shared);
    run_opened_hooks(*guard);
    (void)take_project_events(*guard);  // opening emits no change events
  }

  auto project = std::make_unique<OpenProject>();
  project->alive = std::make_shared<std::atomic<bool>>(true);
  // Shares ownership of the state and the alive flag, so a thread holding only this context can
  // still lock the state and see that the project has closed.
  auto history = std::make_shared<HistoryContext>();
  history->state = shared;
  history->fs = state.files.fs;
  history->root = state.files.root;
  history->write_counter = state.files.write_counter;
  history->folder_op_counter = state.files.folder_op_counter;
  history->alive = project->alive;
  history->clock = clock;
  project->history = std::move(history);
  project->state = std::move(shared);
  return project;
}

Result<OpenProjectPtr> project_open_with_fs(std::shared_ptr<ProjectFs> fs, const Path& folder,
                                            const SyncDetectOptions& detect, const ProjectLoadOptions& options) {
  ProjectFiles files = project_files_new(std::move(fs), folder);
  files.in_synced_folder = detect_sync_root(folder.string(), detect.env).has_value();
  return project_load(std::move(files), options);
}

Result<OpenProjectPtr> project_open(std::shared_ptr<ProjectFs> fs, const Path& folder,
                                    const ProjectLoadOptions& options) {
  return project_open_with_fs(std::move(fs), folder, SyncDetectOptions{}, options);
}

Result<OpenProjectPtr> project_open(const Path& folder, const ProjectLoadOptions& options) {
  return project_open(make_disk_fs(), folder, options);
}

// The count goes up before the lock may block and down once it is held, so it covers only waiting
// threads and not the one working under the guard. The context must have its state set.
ProjectGuard history_project_lock(HistoryContext& context) {
  context.lock_waiters.fetch_add(1);
  ProjectGuard guard(*context.state);
  context.lock_waiters.fetch_sub(1);
  return guard;
}

ProjectGuard project_lock(OpenProject& project) { return history_project_lock(*project.history); }

Path project_root(OpenProject& project) {
  // The path is copied into the return value before the guard lets go.
  ProjectGuard guard = project_lock(project);
  return guard->files.root;
}

// The caller must already hold the project lock; project_snapshot is the variant that takes it.
ProjectSnapshot project_snapshot_locked(ProjectState& state) {
  const ProjectConfig& config = state.config;
  ProjectSnapshot snapshot;
  snapshot.open = state.open_context;
  ProjectInfo& info = snapshot.project;
  info.id = config.id;
  // A title of nothing but white space counts as none, and the folder name stands in for it.
  if (!trim_white_space(config.title).empty()) {
    info.title = config.title;
  } else {
    info.title = state.files.root.filename().string();
    // A root written with a trailing slash has an empty file name: "/books/novel/" gives "", and
    // its parent path "/books/novel" then gives "novel".
    if (info.title.empty()) info.title = state.files.root.parent_path().filename().string();
  }
  info.format = config.format;
  info.root = state.files.root.string();
  info.lang = config.lang;
  info.targets = config.targets;
  for (const auto& raw : config.labels) info.labels.push_back(tag_def_from_raw(raw, TagList::Labels));
  for (const auto& raw : config.statuses) info.statuses.push_back(tag_def_from_raw(raw, TagList::Statuses));
  fill_project_info(state, info);
  snapshot.tree = store_binder_tree(state.store);
  snapshot.unreadable = state.unreadable_files;
  return snapshot;
}

ProjectSnapshot project_snapshot(OpenProject& project) {
  ProjectGuard guard = project_lock(project);
  return project_snapshot_locked(*guard);
}

void project_set_emitter(OpenProject& project, ProjectEmitter emitter) {
  // The listener is set first because the move below leaves the parameter spent.
  history_set_listener(*project.history, emitter);
  project.emitter = std::move(emitter);
}

// The hooks run only when the name differs, while the history is told each time. The inner block
// ends the guard before that call, so the project mutex is not held during it.
void project_set_device(OpenProject& project, const std::string& device) {
  {
    ProjectGuard guard = project_lock(project);
    if (guard->device_name != device) {
      guard->device_name = device;
      run_device_changed_hooks(*guard);
    }
  }
  history_set_device(*project.history, device);
}

void project_stop(OpenProject& project) {
  if (project.state) {
    ProjectGuard guard = project_lock(project);
    guard->open = false;
  }
  if (project.alive) project.alive->store(false);
  // The guard above has already ended, so stopping the watcher cannot wait on a thread that is
  // itself waiting for this call to give up the mutex.
  project.watcher.reset();
}

// Accepts an empty handle. Stopping first ends the watcher before the closing hooks run; the
// destructor alone would destroy it only after its body. Clearing the flags a second time there
// changes nothing.
void close_project_handle(OpenProjectPtr project) {
  if (!project) return;
  project_stop(*project);
  project.reset();
}

}  // namespace vorin
