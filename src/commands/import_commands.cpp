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
#include "core/import/import_project.hpp"

namespace vorin {
namespace {

std::atomic<std::uint32_t> g_import_jobs{0};

// Imports on the blocking pool, then opens the result from the calling thread. A failure in either
// step returns its error, and the report is handed over only when both succeed.
IpcResult<ImportResult> run_import_project(AppState& app, ImportKind kind, std::string source, std::string dest,
                                           std::string lang) {
  // `fetch_add` returns the old value, so the first import is job 1 and concurrent imports get
  // different numbers.
  const std::uint32_t job = g_import_jobs.fetch_add(1) + 1;
  // Held until the function returns, so opening the project counts as part of the long job.
  LongJobTicket ticket;
  const ImportProgressForwarder forward = import_progress_forwarder(app.send_event(), job);
  auto imported = run_blocking(app.runtime(), [=]() -> Result<ImportedProject> {
    return import_project(kind, source, dest, lang, forward);
  });
  if (!imported.ok()) return std::move(imported).error();
  // Moves out only the project; the report stays in `imported` for the final result.
  auto snapshot = finish_project_open(app, std::move(imported.value().project));
  if (!snapshot.ok()) return std::move(snapshot).error();
  return ImportResult{std::move(snapshot).value(), std::move(imported.value().report)};
}

const CommandDef kImportCommands[] = {
    {"import_project", command(run_import_project, arg<ImportKind>("kind"), arg<std::string>("source"),
                               arg<std::string>("dest"), arg<std::string>("lang"))},
};

}  // namespace

void add_import_commands(CommandTable& table) { table.add(kImportCommands); }

}  // namespace vorin
