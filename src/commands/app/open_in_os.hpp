#pragma once
// Handing a file or folder to the desktop's opener.

#include <filesystem>

#include "base/result.hpp"

namespace vorin {

// Starts "xdg-open" with the path (or, revealing, the folder that holds it) as
// its one argument, standard streams on the null device, no shell; a detached
// thread reaps it. Failing to start it is an `io` error on the path.
Status open_in_os(const std::filesystem::path& path, bool reveal);

}  // namespace vorin
