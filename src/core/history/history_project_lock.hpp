#pragma once
// The project lock as a history operation takes it, inside the history lock
// (counted among the threads waiting for the project).

#include "core/project/open_project.hpp"

namespace vorin {

ProjectGuard history_project_lock(HistoryContext& context);

}  // namespace vorin
