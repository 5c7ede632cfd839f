// count_text over a 500,000-word manuscript, against `wc -w` on the same bytes
// in the same run. Counters: ratio_to_wc (our time per count over the wall
// time of one `wc -w` process) and ratio_to_wc_work (over that time minus
// the time of `wc -w` on an empty file, i.e. without process start-up).

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/counts/count_text.hpp"
#include "support/manuscript_generator.hpp"
#include "support/temp_file.hpp"

extern char** environ;

namespace {

constexpr std::size_t kWords = 500'000;
constexpr uint64_t kSeed = 20240601;

const std::string& manuscript() {
  static const std::string text = vorin::bench::generate_manuscript(kSeed, kWords);
  return text;
}

// Seconds of one `wc -w path` run (the fastest of several).
double time_wc(const std::string& path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  double best = 1e9;
  for (int run = 0; run < 15; ++run) {
    std::vector<char*> argv{const_cast<char*>("wc"), const_cast<char*>("-w"),
                            const_cast<char*>(path.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, "wc", &actions, nullptr, argv.data(), environ) != 0) std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    const auto stop = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double>(stop - start).count());
  }
  posix_spawn_file_actions_destroy(&actions);
  return best;
}

struct WcBaseline {
  double whole = 0;
  double startup = 0;
};

const WcBaseline& wc_baseline() {
  static const WcBaseline baseline = [] {
    const std::string full = vorin::bench::write_temp_file(manuscript());
    const std::string empty = vorin::bench::write_temp_file("");
    WcBaseline b{time_wc(full), time_wc(empty)};
    std::remove(full.c_str());
    std::remove(empty.c_str());
    return b;
  }();
  return baseline;
}

void BM_WcWords(benchmark::State& state) {
  const WcBaseline& wc = wc_baseline();
  for (auto _ : state) state.SetIterationTime(wc.whole);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * manuscript().size()));
  state.counters["startup_s"] = wc.startup;
}
BENCHMARK(BM_WcWords)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CountText(benchmark::State& state) {
  const std::string& text = manuscript();
  const WcBaseline& wc = wc_baseline();
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(vorin::count_text(text));
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double per_count = total / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["ratio_to_wc"] = per_count / wc.whole;
  state.counters["ratio_to_wc_work"] = per_count / std::max(1e-9, wc.whole - wc.startup);
  state.counters["words"] = static_cast<double>(vorin::count_text(text).words);
}
BENCHMARK(BM_CountText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
