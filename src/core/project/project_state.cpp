#include "core/project/project_state.hpp"

namespace vorin {

void refresh_codex_index(ProjectState&, bool) {}

std::vector<ProjectEvent> take_project_events(ProjectState& state) {
  std::vector<ProjectEvent> events = std::move(state.queued_events);
  state.queued_events.clear();
  return events;
}

}  // namespace vorin
