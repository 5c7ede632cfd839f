// The history commands: the history's state, its versions, what a version
// changed, checkpoints, snapshots, comparing and restoring. Each body runs on
// the command's worker and takes the history lock first.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "commands/framework/long_job_count.hpp"
#include "core/history/history_compare.hpp"
#include "core/history/history_listing.hpp"
#include "core/history/history_restore.hpp"
#include "core/history/version_making.hpp"

namespace vorin {
namespace {

// The restore counts as a long job from before its project is looked up.
CommandTask history_restore_command() {
  CommandTask inner = shared_project_command(history_restore, arg<std::optional<std::string>>("id"),
                                             arg<std::string>("version"));
  return [inner](CommandCall& call) {
    LongJobTicket ticket;
    inner(call);
  };
}

const CommandDef kHistoryCommands[] = {
    {"history_status", history_command(history_status)},
    {"history_list", history_command(history_list, arg<std::optional<std::string>>("id"))},
    {"history_changes", history_command(history_changes, arg<std::string>("version"))},
    {"history_checkpoint", history_command(history_checkpoint, arg<CheckpointReason>("reason"))},
    {"history_snapshot", history_command(history_snapshot, arg<std::optional<std::string>>("title"))},
    {"history_compare",
     history_command(history_compare, arg<std::string>("id"), arg<std::string>("from"),
                     arg<std::optional<std::string>>("to"), arg<DiffGranularity>("granularity"))},
    {"history_restore", history_restore_command()},
};

}  // namespace

void add_history_commands(CommandTable& table) { table.add(kHistoryCommands); }

}  // namespace vorin
