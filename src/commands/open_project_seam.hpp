#pragma once
// What the command layer needs of the open project: the store's handle, and
// the close of a handle taken out of the open-project slot of `AppState`.

#include <memory>
#include <utility>

#include "core/error/result.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

// Clears the open flag and stops the watcher; the project writes its pending
// statistics and saves when the last reference to it is dropped.
inline Status close_project_in_slot(std::shared_ptr<OpenProject> project) {
  if (project) mark_project_closing(*project);
  project.reset();
  return {};
}

}  // namespace vorin
