/*
 * Hands events to the project's emitter in their given order, if one is set.
 */
#include "core/project/locked_operation.hpp"

namespace vorin {

void hand_over_project_events(OpenProject& project, const std::vector<ProjectEvent>& events) {
  if (!project.emitter) return;
  for (const ProjectEvent& event : events) project.emitter(event);
}

}  // namespace vorin
