#pragma once
// The standard output of a shell command line, for tests that read files with
// outside tools.

#include <string>

namespace vorin::test {

// Everything `command` (run by /bin/sh) writes to its standard output; empty
// when it cannot be started.
std::string shell_output(const std::string& command);

}  // namespace vorin::test
