/*
 * Marks the project closed under its lock, then clears the alive flag before dropping the watcher
 * and this handle.
 */
#include "commands/open_project_seam.hpp"

namespace vorin {

Status close_project_handle(std::shared_ptr<OpenProject> project) {
  if (!project) return {};
  if (project->state) {
    ProjectGuard guard = project_lock(*project);
    guard->open = false;
  }
  if (project->alive) project->alive->store(false);
  project->watcher.reset();
  project.reset();
  return {};
}

}  // namespace vorin
