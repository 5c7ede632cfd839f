// The research commands: listing, adding and importing files, creating notes,
// opening, revealing and removing research files. Every body runs on the
// blocking pool and takes the project lock only for its short steps.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "commands/framework/long_job_count.hpp"
#include "core/binder/file_names.hpp"
#include "core/research/research_names.hpp"
#include "core/research/research_operations.hpp"
#include "core/research/research_remove.hpp"

namespace vorin {
namespace {

// Opening is kept to documents, media and books, so that the opener never starts a program.
// Notes, PDFs and pictures are not handed out either: the app shows them itself.
IpcResult<void> run_research_open(AppState& app, const std::string& path) {
  if (!has_listed_extension(path)) {
    const bool shown_here = research_kind_of_name(split_parent(path).second) != ResearchKind::Other;
    return to_ipc_error(
        AppError::invalid(path + (shown_here ? " is shown in the app, not opened outside" : " would run, not open")));
  }
  return with_shared_project(app, [&](OpenProject& project) -> Status {
    const Path file = TRY(research_locate_file(project, path));
    return app.open_in_desktop(file, false);
  });
}

IpcResult<void> run_research_reveal(AppState& app, const std::string& path) {
  return with_shared_project(app, [&](OpenProject& project) -> Status {
    const Path file = TRY(research_locate_file(project, path));
    return app.open_in_desktop(file, true);
  });
}

const CommandDef kResearchCommands[] = {
    {"research_list", blocking_project_command(research_list)},
    {"research_add", blocking_project_command(long_job(research_add), arg<std::string>("name"), arg<std::string>("data", kArgFileDataLimit),
                                      arg<std::optional<std::string>>("instance"))},
    {"research_import", blocking_project_command(long_job(research_import), arg<std::vector<std::string>>("paths"))},
    {"research_note_create", blocking_project_command(research_note_create, arg<std::string>("title"))},
    {"research_remove", blocking_project_command(research_remove, arg<std::string>("path"))},
    {"research_open", blocking_command(run_research_open, arg<std::string>("path"))},
    {"research_reveal", blocking_command(run_research_reveal, arg<std::string>("path"))},
};

}  // namespace

void add_research_commands(CommandTable& table) { table.add(kResearchCommands); }

}  // namespace vorin
