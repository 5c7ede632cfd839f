// The board commands: listing, reading, creating, saving (with a revision
// check), renaming and deleting the JSON Canvas files in "codex/boards".

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/boards/board_operations.hpp"

namespace vorin {
namespace {

Result<std::vector<BoardInfo>> run_board_list(OpenProject& project) { return board_list(project); }

Result<BoardData> run_board_read(OpenProject& project, const std::string& id) { return board_read(project, id); }

Result<BoardData> run_board_create(OpenProject& project, const std::string& name, const std::vector<BoardNode>& nodes,
                                   const std::vector<BoardEdge>& edges) {
  return board_create(project, name, nodes, edges);
}

Result<BoardData> run_board_save(OpenProject& project, const std::string& id, const std::vector<BoardNode>& nodes,
                                 const std::vector<BoardEdge>& edges, const std::optional<std::string>& expected_rev) {
  return board_save(project, id, nodes, edges, expected_rev);
}

Result<BoardInfo> run_board_rename(OpenProject& project, const std::string& id, const std::string& name) {
  return board_rename(project, id, name);
}

Status run_board_delete(OpenProject& project, const std::string& id) { return board_delete(project, id); }

const CommandDef kBoardCommands[] = {
    {"board_list", project_command(run_board_list)},
    {"board_read", project_command(run_board_read, arg<std::string>("id"))},
    {"board_create", project_command(run_board_create, arg<std::string>("name"),
                                     arg<std::vector<BoardNode>>("nodes", kArgCardTextLimit), arg<std::vector<BoardEdge>>("edges"))},
    {"board_save", project_command(run_board_save, arg<std::string>("id"), arg<std::vector<BoardNode>>("nodes", kArgCardTextLimit),
                                   arg<std::vector<BoardEdge>>("edges"),
                                   arg<std::optional<std::string>>("expectedRev"))},
    {"board_rename", project_command(run_board_rename, arg<std::string>("id"), arg<std::string>("name"))},
    {"board_delete", project_command(run_board_delete, arg<std::string>("id"))},
};

}  // namespace

void add_board_commands(CommandTable& table) { table.add(kBoardCommands); }

}  // namespace vorin
