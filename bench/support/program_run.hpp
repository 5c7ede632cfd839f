#pragma once
// Baselines that are other programs: one run with its output thrown away.

#include <string>
#include <vector>

namespace vorin::bench {

// Runs `args` (the program, found on PATH, then its arguments) with standard
// output and error sent to /dev/null and answers its wall time in seconds.
// Aborts when it cannot start or does not end with status 0.
double run_program_timed(const std::vector<std::string>& args);

}  // namespace vorin::bench
