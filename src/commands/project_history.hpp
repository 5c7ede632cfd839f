#pragma once
// The open project's history as permanent deletes (trash, research removal)
// ask it for a checkpoint and for what its newest version holds.

#include "core/project/open_project.hpp"
#include "core/trash/trash_history.hpp"

namespace vorin {

// Null while the project has no history.
DeleteHistory* project_history(OpenProject& project);

}  // namespace vorin
