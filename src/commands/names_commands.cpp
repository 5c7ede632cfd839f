// The names commands: the summary of the names data and drawing names (no
// project needed, no file touched), and the open project's shortlist.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/names/names_operations.hpp"

namespace vorin {
namespace {

const CommandDef kNamesCommands[] = {
    {"names_info", stateless_command(names_info)},
    {"names_generate", stateless_command(names_generate, arg<NameFilter>("filter"))},
    {"names_shortlist", project_command(names_shortlist)},
    {"names_shortlist_set",
     project_command(names_shortlist_set, arg<std::vector<GeneratedName>>("names"))},
    {"names_shortlist_toggle",
     project_command(names_shortlist_toggle, arg<GeneratedName>("name"), arg<bool>("on"))},
};

}  // namespace

void add_names_commands(CommandTable& table) { table.add(kNamesCommands); }

}  // namespace vorin
