#include "core/project/project_state.hpp"

namespace vorin {

std::vector<ProjectEvent> take_project_events(ProjectState& state) {
  std::vector<ProjectEvent> events = std::move(state.queued_events);
  state.queued_events.clear();
  for (ProjectEvent& event : codex_index_take_events(state.codex)) events.push_back(std::move(event));
  return events;
}

}  // namespace vorin
