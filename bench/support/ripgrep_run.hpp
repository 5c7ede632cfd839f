#pragma once
// The baseline of the search benchmarks: `rg` with the given options over a
// folder, spawned once per iteration with its output thrown away.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace vorin::bench {

void run_ripgrep(benchmark::State& state, std::vector<std::string> options, const std::string& folder);

}  // namespace vorin::bench
