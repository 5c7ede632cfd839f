/*
 * Hands over the project's waiting events as one list.
 */
#include "core/project/project_state.hpp"

#include "core/project/project_hooks.hpp"

namespace vorin {

std::vector<ProjectEvent> take_project_events(ProjectState& state) {
  std::vector<ProjectEvent> events = std::move(state.queued_events);
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  state.queued_events.clear();
  for (auto take : project_hooks().take_events) take(state, events);
  return events;
}

}  // namespace vorin
