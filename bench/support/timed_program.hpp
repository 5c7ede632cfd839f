#pragma once
// Runs another program to its end with its output discarded, for benchmarks
// that compare our work with a known tool's. Aborts when it fails.

#include <string>
#include <vector>

namespace vorin::bench {

// Seconds from start to end of `argv` (argv[0] looked up on PATH).
double run_program_seconds(const std::vector<std::string>& argv);

}  // namespace vorin::bench
