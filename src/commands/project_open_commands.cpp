// The commands that open, create, close and flush the project of the open-project slot.

#include <string_view>

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "commands/app/guide_open.hpp"
#include "commands/app/open_warmup.hpp"
#include "commands/app/project_open.hpp"
#include "commands/app/recent_store.hpp"
#include "base/log_line.hpp"
#include "core/app/data_folders.hpp"
#include "core/guide/guide_project.hpp"
#include "core/history/version_making.hpp"
#include "core/project/project_folder_form.hpp"
#include "core/project/project_layout.hpp"
#include "core/project/sync_root.hpp"

namespace vorin {
namespace {

IpcResult<ProjectSnapshot> run_project_open(AppState& app, std::string path) {
  clear_sync_root_extras();
  // Put into its folder form first, so that the guide check, the warm-up and the open all work on
  // the same path.
  path = project_folder_form(path).string();
  // A guide folder is brought up to date before it opens, as the guide's own command does.
  if (auto data = project_data_dir(app.env()); data.ok()) {
    // A guide folder leaves here and skips the warm-up below. If the data folder can't be found,
    // the check is passed over and the path opens as an ordinary project.
    if (auto language = guide_language(data.value(), Path(path))) return open_guide_project(app, data.value(), *language);
  }
  auto opened = reword_unfinished(
      run_blocking(app.runtime(),
                   [&app, path]() -> Result<std::shared_ptr<OpenProject>> {
                     ProjectLoadOptions options;
                     // The warm-up starts before project_open and its result is handed over in the
                     // options, so the open can use what was prefetched.
                     options.prefetched = warm_up_project_files(Path(path), app.send_event());
                     // TRY ends the job with the open's own error, which run_project_open then
                     // returns; the slot is dealt with only after success, in finish_project_open.
                     return std::shared_ptr<OpenProject>(TRY(project_open(Path(path), options)));
                   }),
      "the project didn't open: ");
  if (!opened.ok()) return std::move(opened).error();
  return finish_project_open(app, std::move(opened).value());
}

IpcResult<ProjectSnapshot> run_project_create(AppState& app, std::string path, std::string title) {
  clear_sync_root_extras();
  // Unlike opening, this runs directly in the command and not through run_blocking.
  auto created = project_create(project_folder_form(path), title);
  if (!created.ok()) return to_ipc_error(std::move(created).error());
  return finish_project_open(app, std::shared_ptr<OpenProject>(std::move(created).value()));
}

IpcResult<void> run_project_close(AppState& app) {
  // With an empty slot there is no project to close and the call returns at once, but the mark
  // below is cleared all the same.
  close_open_project_async(app, take_open_project(app));
  // An empty mark has no last path, so run_project_startup won't reopen a project the user has
  // closed.
  write_reopen_mark(app.env(), Reopen{});
  return {};
}

IpcResult<void> run_project_flush(AppState& app) {
  std::shared_ptr<OpenProject> project;
  {
    AppState::SlotGuard slot = app.lock_project_slot();
    // The slot is locked only for this copy. The copy keeps the project alive through the
    // checkpoint, even if a close empties the slot meanwhile.
    project = slot.project();
  }
  if (!project) return {};
  // The blur checkpoint: pending saves written, then a version when anything changed.
  return reword_unfinished(run_blocking(app.runtime(),
                                        [project]() -> Status {
                                          // A failed checkpoint is logged and the command still
                                          // succeeds; an error is answered only when the job
                                          // itself didn't finish.
                                          if (auto made = checkpoint_in_background(*project->history); !made.ok()) {
                                            log_line("the project didn't flush: " + made.error().display());
                                          }
                                          return {};
                                        }),
                           "the project didn't flush: ");
}

const CommandDef kProjectOpenCommands[] = {
    {"project_create", command(run_project_create, arg<std::string>("path"), arg<std::string>("title"))},
    {"project_open", command(run_project_open, arg<std::string>("path"))},
    {"project_close", command(run_project_close)},
    {"project_flush", command(run_project_flush)},
};

}  // namespace

void add_project_open_commands(CommandTable& table) { table.add(kProjectOpenCommands); }

}  // namespace vorin
