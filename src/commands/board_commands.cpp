// The board commands: listing, reading, creating, saving (with a revision
// check), renaming and deleting the JSON Canvas files in "codex/boards".

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/boards/board_operations.hpp"

namespace vorin {
namespace {

const CommandDef kBoardCommands[] = {
    {"board_list", project_command(board_list)},
    {"board_read", project_command(board_read, arg<std::string>("id"))},
    {"board_create", project_command(board_create, arg<std::string>("name"),
                                     arg<std::vector<BoardNode>>("nodes", kArgCardTextLimit), arg<std::vector<BoardEdge>>("edges"))},
    {"board_save", project_command(board_save, arg<std::string>("id"), arg<std::vector<BoardNode>>("nodes", kArgCardTextLimit),
                                   arg<std::vector<BoardEdge>>("edges"),
                                   arg<std::optional<std::string>>("expectedRev"))},
    {"board_rename", project_command(board_rename, arg<std::string>("id"), arg<std::string>("name"))},
    {"board_delete", project_command(board_delete, arg<std::string>("id"))},
};

}  // namespace

void add_board_commands(CommandTable& table) { table.add(kBoardCommands); }

}  // namespace vorin
