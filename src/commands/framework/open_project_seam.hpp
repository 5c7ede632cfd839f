#pragma once
// What the command layer needs of the open project: the store's `OpenProject` (held in the
// open-project slot of `AppState` as a shared handle) and the close of a handle taken out of
// the slot.

#include <memory>

#include "base/result.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

// Closes a project taken out of the slot: clears its open flag and alive, stops its watcher and
// drops this handle; the last handle dropped writes the pending statistics.
Status close_project_handle(std::shared_ptr<OpenProject> project);

}  // namespace vorin
