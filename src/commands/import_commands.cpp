// The command that imports a Scrivener 3 project or a Markdown folder into a new project and
// opens it.

#include <atomic>
#include <cstdint>
#include <string>

#include "commands/framework/app_events.hpp"
#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "commands/framework/long_job_count.hpp"
#include "commands/app/project_open.hpp"
#include "core/files/disk_fs.hpp"
#include "core/import/import_into_project.hpp"
#include "core/project/project_folder_form.hpp"
#include "core/project/sync_root.hpp"

namespace vorin {
namespace {

std::atomic<std::uint32_t> g_import_jobs{0};

IpcResult<ImportResult> run_import_project(AppState& app, ImportKind kind, std::string source, std::string dest,
                                           std::string lang) {
  const std::uint32_t job = g_import_jobs.fetch_add(1) + 1;
  LongJobTicket ticket;
  const ImportProgressForwarder forward = import_progress_forwarder(app.send_event(), job);
  auto imported = run_blocking(app.runtime(), [=]() -> Result<ImportReport> {
    return import_into_new_project(make_disk_fs(), kind, source, dest, lang, forward);
  });
  if (!imported.ok()) return std::move(imported).error();
  clear_sync_root_extras();
  const Path folder = project_folder_form(dest);
  auto opened = run_blocking(app.runtime(), [folder]() -> Result<std::shared_ptr<OpenProject>> {
    return std::shared_ptr<OpenProject>(TRY(project_open(folder)));
  });
  if (!opened.ok()) return std::move(opened).error();
  auto snapshot = finish_project_open(app, std::move(opened).value());
  if (!snapshot.ok()) return std::move(snapshot).error();
  return ImportResult{std::move(snapshot).value(), std::move(imported).value()};
}

const CommandDef kImportCommands[] = {
    {"import_project", command(run_import_project, arg<ImportKind>("kind"), arg<std::string>("source"),
                               arg<std::string>("dest"), arg<std::string>("lang"))},
};

}  // namespace

void add_import_commands(CommandTable& table) { table.add(kImportCommands); }

}  // namespace vorin
