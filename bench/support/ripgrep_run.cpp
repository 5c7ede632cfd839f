/*
 * Puts "rg" before the options and the folder after them, then leaves the timed loop to
 * run_spawned.
 */
#include "support/ripgrep_run.hpp"

#include "support/spawn_run.hpp"

namespace vorin::bench {

void run_ripgrep(benchmark::State& state, std::vector<std::string> options, const std::string& folder) {
  options.insert(options.begin(), "rg");
  options.push_back(folder);
  run_spawned(state, std::move(options));
}

}  // namespace vorin::bench
