// The trash commands: trashing and restoring nodes, deleting from the trash.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/trash/trash_operations.hpp"

namespace vorin {
namespace {

const CommandDef kTrashCommands[] = {
    {"node_trash", project_command(node_trash, arg<std::string>("id"))},
    {"node_restore", project_command(node_restore, arg<std::string>("id"))},
    {"trash_delete", shared_project_command(trash_delete, arg<std::string>("id"))},
    {"trash_empty", shared_project_command(trash_empty)},
};

}  // namespace

void add_trash_commands(CommandTable& table) { table.add(kTrashCommands); }

}  // namespace vorin
