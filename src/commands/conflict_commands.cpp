// The sync-conflict commands: list the open conflicts, read or compare one,
// choose or resolve it, discard a prepared choice and acknowledge a notice;
// and the comparison of two texts the writer has in hand (what they typed
// against what is on disk), by the same diff as every other view of changes.
// Each body runs on the command's worker, holding the locks it needs itself;
// the comparison of two texts runs on the blocking pool.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/conflicts/conflict_operations.hpp"
#include "core/conflicts/conflict_resolution.hpp"
#include "core/history/text_diff.hpp"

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
    {"text_compare",
     blocking_command([](AppState&, std::string old_text, std::string new_text,
                         DiffGranularity granularity) { return text_compare(old_text, new_text, granularity); },
                      arg<std::string>("oldText", kArgBodyLimit), arg<std::string>("newText", kArgBodyLimit),
                      arg<DiffGranularity>("granularity"))},
};

}  // namespace

void add_conflict_commands(CommandTable& table) { table.add(kConflictCommands); }

}  // namespace vorin
