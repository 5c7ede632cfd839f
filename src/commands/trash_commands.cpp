// The trash commands: trashing and restoring nodes, deleting from the trash.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/codex/codex_after_edit.hpp"
#include "core/project/locked_operation.hpp"
#include "core/trash/trash_operations.hpp"

namespace vorin {
namespace {

// The delete on the shared context, then the Codex refresh with its events,
// whether the delete succeeded or not.
Result<TrashDeleted> delete_from_trash(OpenProject& project, const std::optional<std::string>& id) {
  VersionDeleteHistory history(*project.history);
  auto result = trash_delete_or_empty(*project.history, &history, id);
  refresh_codex_after_edit(project);
  return result;
}

Result<TrashDeleted> run_trash_delete(OpenProject& project, const std::string& id) {
  return delete_from_trash(project, id);
}

Result<TrashDeleted> run_trash_empty(OpenProject& project) {
  return delete_from_trash(project, std::nullopt);
}

const CommandDef kTrashCommands[] = {
    {"node_trash", project_command(node_trash, arg<std::string>("id"))},
    {"node_restore", project_command(node_restore, arg<std::string>("id"))},
    {"trash_delete", shared_project_command(run_trash_delete, arg<std::string>("id"))},
    {"trash_empty", shared_project_command(run_trash_empty)},
};

}  // namespace

void add_trash_commands(CommandTable& table) { table.add(kTrashCommands); }

}  // namespace vorin
