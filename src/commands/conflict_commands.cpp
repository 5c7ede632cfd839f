// The sync-conflict commands: list the open conflicts, read or compare one,
// choose or resolve it, discard a prepared choice and acknowledge a notice;
// and the comparison of two texts the writer has in hand (what they typed
// against what is on disk), by the same diff as every other view of changes.
// Each body runs on the command's worker, holding the locks it needs itself;
// the comparison of two texts runs on the blocking pool.

#include "commands/command_areas.hpp"
#include "commands/command_task.hpp"
#include "core/conflicts/conflict_operations.hpp"
#include "core/conflicts/conflict_refusal.hpp"
#include "core/conflicts/conflict_resolution.hpp"
#include "core/history/text_diff.hpp"

namespace vorin {
namespace {

Result<ConflictList> run_conflicts_list(AppState&, std::shared_ptr<OpenProject> project) {
  return open_conflicts(*project, std::nullopt);
}

Result<ConflictList> run_conflicts_open(AppState&, std::shared_ptr<OpenProject> project, std::string instance) {
  return open_conflicts(*project, instance);
}

Result<ConflictDetail> run_conflict_read(AppState&, std::shared_ptr<OpenProject> project, std::string instance,
                                         std::string id, DiffGranularity granularity) {
  return conflict_read_body(*project, instance, id, granularity);
}

Result<ConflictCompare> run_conflict_compare(AppState&, std::shared_ptr<OpenProject> project, std::string instance,
                                             std::string id, DiffGranularity granularity) {
  return conflict_compare_run(*project, instance, id, granularity);
}

// Every failure of the choice itself is answered as a refusal with its reason.
Result<ConflictOutcome> run_conflict_choose(AppState&, std::shared_ptr<OpenProject> project, std::string instance,
                                            std::string id, std::string revision, Resolution resolution,
                                            bool prepared_only) {
  auto outcome = choose_conflict(*project, instance, id, revision, resolution, prepared_only);
  if (outcome.ok()) return outcome;
  return ConflictOutcome(ConflictRefused{instance, refusal_reason_of(outcome.error())});
}

Result<ConflictResolved> run_conflict_resolve(AppState&, std::shared_ptr<OpenProject> project, std::string instance,
                                              std::string id, Resolution resolution) {
  ConflictOutcome outcome = TRY(choose_conflict(*project, instance, id, std::nullopt, resolution, false));
  if (auto* applied = std::get_if<ConflictApplied>(&outcome)) return std::move(applied->result);
  if (auto* pending = std::get_if<ConflictCleanupPending>(&outcome)) return std::move(pending->result);
  return stale_comparison();
}

Result<ConflictCompare> run_conflict_discard(AppState&, std::shared_ptr<OpenProject> project, std::string instance,
                                             std::string id, std::string revision, Resolution resolution) {
  return discard_conflict(*project, instance, id, revision, resolution);
}

Result<ConflictList> run_conflict_acknowledge(AppState&, std::shared_ptr<OpenProject> project, std::string instance,
                                              std::string id) {
  return acknowledge_conflict(*project, instance, id);
}

Result<Diff> run_text_compare(AppState&, std::string old_text, std::string new_text, DiffGranularity granularity) {
  return diff_for_history(old_text, new_text, granularity);
}

const CommandDef kConflictCommands[] = {
    {"conflicts_list", shared_project_command(run_conflicts_list)},
    {"conflicts_open", shared_project_command(run_conflicts_open, arg<std::string>("instance"))},
    {"conflict_read", shared_project_command(run_conflict_read, arg<std::string>("instance"), arg<std::string>("id"),
                                             arg<DiffGranularity>("granularity"))},
    {"conflict_compare",
     shared_project_command(run_conflict_compare, arg<std::string>("instance"), arg<std::string>("id"),
                            arg<DiffGranularity>("granularity"))},
    {"conflict_choose",
     shared_project_command(run_conflict_choose, arg<std::string>("instance"), arg<std::string>("id"),
                            arg<std::string>("revision"), arg<Resolution>("resolution", kArgBodyLimit), arg<bool>("preparedOnly"))},
    {"conflict_resolve", shared_project_command(run_conflict_resolve, arg<std::string>("instance"),
                                                arg<std::string>("id"), arg<Resolution>("resolution", kArgBodyLimit))},
    {"conflict_discard",
     shared_project_command(run_conflict_discard, arg<std::string>("instance"), arg<std::string>("id"),
                            arg<std::string>("revision"), arg<Resolution>("resolution", kArgBodyLimit))},
    {"conflict_acknowledge", shared_project_command(run_conflict_acknowledge, arg<std::string>("instance"),
                                                    arg<std::string>("id"))},
    {"text_compare", blocking_command(run_text_compare, arg<std::string>("oldText", kArgBodyLimit),
                                      arg<std::string>("newText", kArgBodyLimit), arg<DiffGranularity>("granularity"))},
};

}  // namespace

void add_conflict_commands(CommandTable& table) { table.add(kConflictCommands); }

}  // namespace vorin
