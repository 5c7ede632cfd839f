#pragma once
// The window's opaque background colour RGBA (15, 12, 10, 255), on the window and its web view.

#include "shell/shell_state.hpp"

namespace vorin {

void apply_window_background(Shell& shell);

}  // namespace vorin
