// The statistics commands: the daily series, the current session and the targets.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/stats/stats_operations.hpp"

namespace vorin {
namespace {

const CommandDef kStatsCommands[] = {
    {"stats_series", project_command(stats_series, arg<std::uint32_t>("days"))},
    {"session_status", project_command(session_status, arg<SessionMode>("mode"))},
    {"targets_set", project_command(targets_set, arg<Targets>("targets"))},
};

}  // namespace

void add_stats_commands(CommandTable& table) { table.add(kStatsCommands); }

}  // namespace vorin
