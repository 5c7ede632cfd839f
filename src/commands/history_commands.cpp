// The history commands: the history's state, its versions, what a version
// changed, checkpoints, snapshots, comparing and restoring. Each body runs on
// the command's worker and takes the history lock first.

#include "commands/command_areas.hpp"
#include "commands/command_task.hpp"
#include "commands/long_job_count.hpp"
#include "core/codex/codex_after_edit.hpp"
#include "core/history/history_compare.hpp"
#include "core/history/history_listing.hpp"
#include "core/history/history_restore.hpp"
#include "core/history/version_making.hpp"

namespace vorin {
namespace {

Result<HistoryStatus> run_history_status(AppState&, std::shared_ptr<OpenProject> project) {
  return read_history_status(*project->history);
}

Result<std::vector<Version>> run_history_list(AppState&, std::shared_ptr<OpenProject> project,
                                              std::optional<std::string> id) {
  return list_versions(*project->history, id);
}

Result<std::vector<VersionDoc>> run_history_changes(AppState&, std::shared_ptr<OpenProject> project,
                                                    std::string version) {
  return version_changes(*project->history, version);
}

Result<std::optional<Version>> run_history_checkpoint(AppState&, std::shared_ptr<OpenProject> project,
                                                      CheckpointReason reason) {
  return run_checkpoint(*project->history, reason);
}

Result<Version> run_history_snapshot(AppState&, std::shared_ptr<OpenProject> project,
                                     std::optional<std::string> title) {
  return make_snapshot(*project->history, std::move(title));
}

Result<Diff> run_history_compare(AppState&, std::shared_ptr<OpenProject> project, std::string id,
                                 std::string from, std::optional<std::string> to, DiffGranularity granularity) {
  return compare_versions(*project->history, id, from, to, granularity);
}

Result<RestoreResult> run_history_restore(AppState&, std::shared_ptr<OpenProject> project,
                                          std::optional<std::string> id, std::string version) {
  auto result = restore_version(*project->history, version, id);
  // The mentions follow the restored text, whatever the outcome.
  refresh_codex_after_edit(*project);
  return result;
}

// The restore counts as a long job from before its project is looked up.
CommandTask history_restore_command() {
  CommandTask inner = shared_project_command(run_history_restore, arg<std::optional<std::string>>("id"),
                                             arg<std::string>("version"));
  return [inner](CommandCall& call) {
    LongJobTicket ticket;
    inner(call);
  };
}

const CommandDef kHistoryCommands[] = {
    {"history_status", shared_project_command(run_history_status)},
    {"history_list", shared_project_command(run_history_list, arg<std::optional<std::string>>("id"))},
    {"history_changes", shared_project_command(run_history_changes, arg<std::string>("version"))},
    {"history_checkpoint", shared_project_command(run_history_checkpoint, arg<CheckpointReason>("reason"))},
    {"history_snapshot", shared_project_command(run_history_snapshot, arg<std::optional<std::string>>("title"))},
    {"history_compare",
     shared_project_command(run_history_compare, arg<std::string>("id"), arg<std::string>("from"),
                            arg<std::optional<std::string>>("to"), arg<DiffGranularity>("granularity"))},
    {"history_restore", history_restore_command()},
};

}  // namespace

void add_history_commands(CommandTable& table) { table.add(kHistoryCommands); }

}  // namespace vorin
