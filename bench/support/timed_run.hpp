#pragma once
// One run of another program as a baseline: its standard output thrown away,
// the time from start to exit measured.

#include <string>
#include <vector>

namespace vorin::bench {

// Seconds of one run of `args` (the program first, found on PATH). Aborts when
// the program cannot be started or exits with a status other than 0.
double timed_run(std::vector<std::string> args);

}  // namespace vorin::bench
