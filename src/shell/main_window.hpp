#pragma once
// The setup step: crash reporting, then the window "main" with its web view.

#include <string>

#include "base/result.hpp"
#include "shell/shell_state.hpp"

namespace vorin {

Result<void, std::string> setup_main_window(Shell& shell);

// The close-request event the page may prevent (then it destroys the window itself).
inline constexpr const char* kCloseRequestedEvent = "shell://close-requested";

}  // namespace vorin
