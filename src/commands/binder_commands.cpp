// The binder commands: the tree, creating, moving, retitling and renaming nodes.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/editing/binder_operations.hpp"
#include "core/templates/template_node_create.hpp"

namespace vorin {
namespace {

// The arguments stand in the order the operation takes them, and each string is the name the
// caller sends, so a changed string breaks callers that use the old one. `index` is optional when
// a node is created but a plain unsigned number in a move, which therefore has to state a
// position.
const CommandDef kBinderCommands[] = {
    {"binder_tree", project_command(binder_tree)},
    {"node_create", project_command(node_create, arg<std::string>("parent"), arg<NodeKind>("kind"),
                                    arg<std::string>("title"), arg<std::optional<std::uint32_t>>("index"),
                                    arg<std::optional<std::string>>("template"),
                                    arg<std::optional<MetaPatch>>("meta"))},
    {"node_move", project_command(node_move, arg<std::string>("id"), arg<std::string>("parent"),
                                  arg<std::uint32_t>("index"))},
    {"node_rename", project_command(node_rename, arg<std::string>("id"), arg<std::string>("title"))},
    {"node_rename_file", project_command(node_rename_file, arg<std::string>("id"))},
};

}  // namespace

// The array is local to this file, so its commands reach a table only through this call; a new row
// needs no other change here.
void add_binder_commands(CommandTable& table) { table.add(kBinderCommands); }

}  // namespace vorin
