// The sync-conflict commands: list the open conflicts, read or compare one,
// choose or resolve it, discard a prepared choice and acknowledge a notice.
// Each body runs on the command's worker, holding the locks it needs itself.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/conflicts/conflict_operations.hpp"
#include "core/conflicts/conflict_resolution.hpp"

namespace vorin {
namespace {

const CommandDef kConflictCommands[] = {
    {"conflicts_list", shared_project_command(conflicts_list)},
    {"conflicts_open", shared_project_command(conflicts_open, arg<std::string>("instance"))},
    {"conflict_read", shared_project_command(conflict_read, arg<std::string>("instance"), arg<std::string>("id"),
                                             arg<DiffGranularity>("granularity"))},
    {"conflict_compare",
     shared_project_command(conflict_compare, arg<std::string>("instance"), arg<std::string>("id"),
                            arg<DiffGranularity>("granularity"))},
    {"conflict_choose",
     shared_project_command(conflict_choose, arg<std::string>("instance"), arg<std::string>("id"),
                            arg<std::string>("revision"), arg<Resolution>("resolution", kArgBodyLimit), arg<bool>("preparedOnly"))},
    {"conflict_resolve", shared_project_command(conflict_resolve, arg<std::string>("instance"),
                                                arg<std::string>("id"), arg<Resolution>("resolution", kArgBodyLimit))},
    {"conflict_discard",
     shared_project_command(conflict_discard, arg<std::string>("instance"), arg<std::string>("id"),
                            arg<std::string>("revision"), arg<Resolution>("resolution", kArgBodyLimit))},
    {"conflict_acknowledge", shared_project_command(conflict_acknowledge, arg<std::string>("instance"),
                                                    arg<std::string>("id"))},
};

}  // namespace

void add_conflict_commands(CommandTable& table) { table.add(kConflictCommands); }

}  // namespace vorin
