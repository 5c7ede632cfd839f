#include "core/conflicts/conflict_hooks.hpp"

#include <utility>

#include "core/conflicts/conflict_arrival.hpp"
#include "core/project/project_state.hpp"
#include "core/project/rescan_links.hpp"

namespace vorin {

namespace {

void append(std::vector<ProjectEvent>& events, std::vector<ProjectEvent> more) {
  for (ProjectEvent& event : more) events.push_back(std::move(event));
}

}  // namespace

void register_conflict_hooks(ProjectHooks& hooks) {
  hooks.watch_started.push_back([](ProjectState& state, std::vector<ProjectEvent>& events) {
    append(events, conflict_arrival_events(state, std::exchange(state.conflict_notices, {})));
  });
  hooks.copies_kept.push_back([](ProjectState& state, const std::vector<std::string>& paths,
                                 std::vector<ProjectEvent>& events) {
    append(events, conflict_arrival_events(state, paths));
  });
  hooks.outside_arrived.push_back([](ProjectState& state, const OutsideChanges& changes,
                                     std::vector<ProjectEvent>& events) {
    auto notices = record_conflict_notices(state.files, state.config.id, changes.changed, state.clock->now_system());
    append(events, conflict_arrival_events(state, notices));
  });
}

}  // namespace vorin
