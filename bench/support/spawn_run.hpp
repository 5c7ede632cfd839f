#pragma once
// The baseline of benchmarks measured against another program: the program
// spawned once per iteration with its output thrown away.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace vorin::bench {

// `argv[0]` is looked up on the PATH.
void run_spawned(benchmark::State& state, std::vector<std::string> argv);

}  // namespace vorin::bench
