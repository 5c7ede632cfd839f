/*
 * Ties conflict handling to the project's hooks. Copies are stored as the project opens or when
 * outside changes arrive, and the paths that were moved are then turned into arrival events.
 * Notices from opening wait in the project state until the watch starts.
 */
#include "core/conflicts/conflict_hooks.hpp"

#include <utility>

#include "core/conflicts/conflict_arrival.hpp"
#include "core/conflicts/conflict_copies.hpp"
#include "core/project/project_state.hpp"

namespace vorin {

namespace {

void append(std::vector<ProjectEvent>& events, std::vector<ProjectEvent> more) {
  for (ProjectEvent& event : more) events.push_back(std::move(event));
}

}  // namespace

void register_conflict_hooks(ProjectHooks& hooks) {
  hooks.opening.push_back(record_conflict_notices);
  hooks.kept_out.push_back([](const ProjectFiles& files, std::string_view folder, std::string_view name) {
    return is_onedrive_conflict_copy(files, folder, name, ConflictContext{{}, files.redact_logs});
  });
  hooks.watch_started.push_back([](ProjectState& state, std::vector<ProjectEvent>& events) {
    // The exchange empties the stored notices, so a later watch start does not announce them
    // again.
    append(events, conflict_arrival_events(state, std::exchange(state.conflict_notices, {})));
  });
  hooks.copies_kept.push_back([](ProjectState& state, const std::vector<std::string>& paths,
                                 std::vector<ProjectEvent>& events) {
    append(events, conflict_arrival_events(state, paths));
  });
  hooks.outside_arrived.push_back([](ProjectState& state, const OutsideChanges& changes,
                                     std::vector<ProjectEvent>& events) {
    // The move comes first, and only paths it reports as moved are announced.
    auto notices = record_conflict_notices(state.files, state.config.id, changes.changed, state.clock->now_system());
    append(events, conflict_arrival_events(state, notices));
  });
}

}  // namespace vorin
