#pragma once
// Shows a URL in the desktop's browser through xdg-open.

#include <string>

#include "base/result.hpp"

namespace vorin {

// Starts `xdg-open <url>` with standard streams on the null device, without waiting for it;
// the error text "the browser didn't open" when it cannot be started.
Result<void, std::string> open_in_browser(const std::string& url);

}  // namespace vorin
