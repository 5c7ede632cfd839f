#pragma once
// Saving and restoring the window "main" through the window-state file in the app config folder.

#include <cstdint>

#include "base/result.hpp"
#include "shell/shell_state.hpp"

namespace vorin {

Status save_shell_window_state(Shell& shell, std::uint32_t flags);
void restore_shell_window_state(Shell& shell, std::uint32_t flags);
// Saves with every flag; a failure is logged "update: window state not saved".
void save_window_state_quietly(Shell& shell);

// Keeps `shell.state` current from the window's own events.
void track_window_state(Shell& shell);

}  // namespace vorin
