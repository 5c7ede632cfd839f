#include "commands/app/project_open.hpp"

#include <utility>

#include "commands/app/device_name.hpp"
#include "commands/app/recent_store.hpp"
#include "core/app/data_folders.hpp"
#include "core/app/project_close.hpp"
#include "core/history/open_history.hpp"
#include "base/log_line.hpp"
#include "core/project/project_log_text.hpp"
#include "core/project/project_watch.hpp"
#include "core/research/research_index.hpp"
#include "core/project/sync_root.hpp"

namespace vorin {
namespace {

void clear_open_flag(OpenProject& project) {
  ProjectGuard guard = project_lock(project);
  guard->open = false;
}

// The research folder is listed once at open, so that a folder that cannot be listed shows in the log.
void scan_research_folder(OpenProject& project) {
  ProjectGuard guard = project_lock(project);
  auto listing = research_index_scan(*guard);
  if (!listing.ok()) log_line("research not listed: " + app_error_text(guard->files, listing.error()));
}

}  // namespace

std::shared_ptr<OpenProject> take_open_project(AppState& app) {
  AppState::SlotGuard slot = app.lock_project_slot();
  std::shared_ptr<OpenProject> old = std::exchange(slot.project(), nullptr);
  if (old) clear_open_flag(*old);
  return old;
}

void close_open_project_async(AppState& app, std::shared_ptr<OpenProject> project) {
  if (!project) return;
  auto guard = std::make_shared<std::optional<ProjectCloseGuard>>(begin_project_close(app.close_counter()));
  auto closed = run_blocking(app.runtime(), [project = std::move(project), guard]() mutable -> Status {
    Status status = close_project_handle(std::move(project));
    guard->reset();  // the project is dropped: this close has ended
    return status;
  });
  if (!closed.ok()) log_line("project not closed cleanly: " + closed.error().message);
}

IpcResult<ProjectSnapshot> finish_project_open(AppState& app, std::shared_ptr<OpenProject> project) {
  const EnvLookup& env = app.env();
  project_set_device(*project, this_device_name(env));
  scan_research_folder(*project);

  project_start_watch(*project, make_project_event_callback(app.send_event()));

  // Opening the history may finish a restore that was interrupted: the snapshot comes after it.
  if (auto repos = project_app_dir(env)) {
    open_history(project->history, checkpoint_timer_config(*repos, sync_root_extras(), env));
  } else {
    log_line(std::string(kHistoryOff));
  }
  // Building the snapshot cannot fail here; a failure to come would drop the project before
  // the slot, the list or the mark are touched.
  ProjectSnapshot snapshot = project_snapshot(*project);

  std::shared_ptr<OpenProject> old;
  {
    AppState::SlotGuard slot = app.lock_project_slot();
    old = std::exchange(slot.project(), project);
    if (old) clear_open_flag(*old);
  }
  close_open_project_async(app, std::move(old));

  remember_opened_project(env, snapshot.project.root, snapshot.project.title);
  return snapshot;
}

}  // namespace vorin
