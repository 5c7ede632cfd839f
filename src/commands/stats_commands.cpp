// The statistics commands: the daily series, the current session and the targets.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/stats/stats_operations.hpp"

namespace vorin {
namespace {

Result<StatsSeries> run_stats_series(OpenProject& project, std::uint32_t days) { return stats_series(project, days); }

Result<SessionStatus> run_session_status(OpenProject& project, SessionMode mode) {
  return session_status(project, mode);
}

Result<ProjectInfo> run_targets_set(OpenProject& project, const Targets& targets) {
  return targets_set(project, targets);
}

const CommandDef kStatsCommands[] = {
    {"stats_series", project_command(run_stats_series, arg<std::uint32_t>("days"))},
    {"session_status", project_command(run_session_status, arg<SessionMode>("mode"))},
    {"targets_set", project_command(run_targets_set, arg<Targets>("targets"))},
};

}  // namespace

void add_stats_commands(CommandTable& table) { table.add(kStatsCommands); }

}  // namespace vorin
