/*
 * Stops a project before releasing its handle; a null handle simply succeeds.
 */
#include "commands/framework/open_project_seam.hpp"

namespace vorin {

Status close_project_handle(std::shared_ptr<OpenProject> project) {
  if (!project) return {};
  project_stop(*project);
  project.reset();
  return {};
}

}  // namespace vorin
