#pragma once
// Starting a desktop helper program without waiting for it.

#include <string>

#include "base/result.hpp"

namespace vorin {

// Starts `program` (looked up on PATH) with the one argument, no shell, its
// standard streams on the null device; a detached thread reaps it. The error
// number when it cannot be started.
Result<void, int> start_detached(const std::string& program, const std::string& argument);

}  // namespace vorin
