#pragma once
// Closing a project taken out of the open-project slot, on the blocking pool,
// counted by the close counter from before the job starts until the project
// is dropped, so that the exit step can wait for it.

#include <memory>

#include "commands/app_state.hpp"

namespace vorin {

// Closes the project and waits for the close; a failure is logged
// "project not closed cleanly: {}". Never fails.
void close_open_project_async(AppState& app, std::shared_ptr<OpenProject> project);

}  // namespace vorin
