// The sync-conflict commands: list the open conflicts, read or compare one,
// choose or resolve it, discard a prepared choice and acknowledge a notice.
// Each body runs on the command's worker, holding the locks it needs itself.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/conflicts/conflict_operations.hpp"
#include "core/conflicts/conflict_refusal.hpp"
#include "core/conflicts/conflict_resolution.hpp"

namespace vorin {
namespace {

Result<ConflictList> run_conflicts_list(OpenProject& project) {
  return open_conflicts(project, std::nullopt);
}

Result<ConflictList> run_conflicts_open(OpenProject& project, std::string instance) {
  return open_conflicts(project, instance);
}

Result<ConflictDetail> run_conflict_read(OpenProject& project, std::string instance,
                                         std::string id, DiffGranularity granularity) {
  return conflict_read_body(project, instance, id, granularity);
}

Result<ConflictCompare> run_conflict_compare(OpenProject& project, std::string instance,
                                             std::string id, DiffGranularity granularity) {
  return conflict_compare_run(project, instance, id, granularity);
}

// Every failure of the choice itself is answered as a refusal with its reason.
Result<ConflictOutcome> run_conflict_choose(OpenProject& project, std::string instance,
                                            std::string id, std::string revision, Resolution resolution,
                                            bool prepared_only) {
  auto outcome = choose_conflict(project, instance, id, revision, resolution, prepared_only);
  if (outcome.ok()) return outcome;
  return ConflictOutcome(ConflictRefused{instance, refusal_reason_of(outcome.error())});
}

Result<ConflictResolved> run_conflict_resolve(OpenProject& project, std::string instance,
                                              std::string id, Resolution resolution) {
  ConflictOutcome outcome = TRY(choose_conflict(project, instance, id, std::nullopt, resolution, false));
  if (auto* applied = std::get_if<ConflictApplied>(&outcome)) return std::move(applied->result);
  if (auto* pending = std::get_if<ConflictCleanupPending>(&outcome)) return std::move(pending->result);
  return stale_comparison();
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
     shared_project_command(discard_conflict, arg<std::string>("instance"), arg<std::string>("id"),
                            arg<std::string>("revision"), arg<Resolution>("resolution", kArgBodyLimit))},
    {"conflict_acknowledge", shared_project_command(acknowledge_conflict, arg<std::string>("instance"),
                                                    arg<std::string>("id"))},
};

}  // namespace

void add_conflict_commands(CommandTable& table) { table.add(kConflictCommands); }

}  // namespace vorin
