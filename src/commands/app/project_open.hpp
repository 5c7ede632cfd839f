#pragma once
// Opening and closing the project of the open-project slot. The import and the built-in guide
// finish their own opens through `finish_project_open`.

#include <memory>

#include "commands/framework/app_state.hpp"
#include "core/history/checkpoint_timing.hpp"
#include "core/project/project_snapshot.hpp"

namespace vorin {

// Tells the project its device, builds its snapshot, starts watching it, hands the history its
// timing, puts it in the slot (closing the project it replaces and waiting for that) and records
// it in the recent list and the reopen mark. A snapshot that fails drops the project and leaves
// the slot, the list and the mark as they were.
IpcResult<ProjectSnapshot> finish_project_open(AppState& app, std::shared_ptr<OpenProject> project);

// Closes a project taken out of the slot on the blocking pool and waits; counted by the close
// counter until the project has been dropped. Never fails: "project not closed cleanly: {}".
void close_open_project_async(AppState& app, std::shared_ptr<OpenProject> project);

// Takes the project out of the slot, clearing its open flag under the slot; none when empty.
std::shared_ptr<OpenProject> take_open_project(AppState& app);

}  // namespace vorin
