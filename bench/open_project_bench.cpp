// Opening a project of 2,300 documents and 570,000 words, and one twenty times
// its size, from the open call to the snapshot, against `cat` of every file of
// the project folder (spawned through `find`, output thrown away) in the same
// run: both warm, and both cold (the cached pages of every file of the folder
// dropped before each run). Counters: ratio_to_cat (median open over median
// `cat` at the same size and temperature) and median_ms. A last case reopens
// after one document changed on disk.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>

#include "core/project/open_project.hpp"
#include "support/bare_write.hpp"
#include "support/page_cache.hpp"
#include "support/program_run.hpp"
#include "support/project_generator.hpp"

namespace {

using vorin::Path;

constexpr std::size_t kDocuments = 2300;
constexpr std::size_t kWords = 570'000;
constexpr std::uint64_t kSeed = 20240611;

const vorin::bench::GeneratedProject& project(std::size_t scale) {
  static std::map<std::size_t, vorin::bench::GeneratedProject> made;
  if (auto found = made.find(scale); found != made.end()) return found->second;
  auto generated = vorin::bench::generate_project(
      std::filesystem::temp_directory_path() / ("vorin-open-bench-" + std::to_string(scale)), kDocuments * scale,
      kWords * scale, 20, kSeed);
  // The first open settles ids the generator may have repeated.
  auto opened = vorin::project_open(generated.root);
  if (!opened.ok()) std::abort();
  return made[scale] = std::move(generated);
}

using vorin::bench::median;

enum class Cache { Warm, Cold };

// One `cat` of every file of the project folder, as a reader that knows nothing
// of the project would take it.
double cat_every_file_seconds(const Path& root, Cache cache) {
  if (cache == Cache::Cold) vorin::bench::drop_cached_pages(root);
  return vorin::bench::run_program_timed({"find", root.string(), "-type", "f", "-exec", "cat", "{}", "+"});
}

double cat_median(std::size_t scale, Cache cache) {
  static std::map<std::pair<std::size_t, Cache>, double> medians;
  const auto key = std::make_pair(scale, cache);
  if (auto found = medians.find(key); found != medians.end()) return found->second;
  const Path& root = project(scale).root;
  std::vector<double> times;
  const int runs = cache == Cache::Cold ? 5 : 9;
  for (int i = 0; i < runs; ++i) times.push_back(cat_every_file_seconds(root, cache));
  return medians[key] = median(times);
}

void cat_case(benchmark::State& state, Cache cache) {
  const auto scale = static_cast<std::size_t>(state.range(0));
  const Path& root = project(scale).root;  // made before the timing starts
  std::vector<double> times;
  for (auto _ : state) times.push_back(cat_every_file_seconds(root, cache));
  state.counters["median_ms"] = median(times) * 1e3;
  state.counters["ratio_to_cat"] = median(times) / cat_median(scale, cache);
}

void BM_CatEveryFile(benchmark::State& state) { cat_case(state, Cache::Warm); }
BENCHMARK(BM_CatEveryFile)->Arg(1)->Arg(20)->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_CatEveryFileCold(benchmark::State& state) { cat_case(state, Cache::Cold); }
BENCHMARK(BM_CatEveryFileCold)->Arg(1)->Arg(20)->Iterations(5)->Unit(benchmark::kMillisecond);

void open_case(benchmark::State& state, Cache cache, bool change_one) {
  const auto scale = static_cast<std::size_t>(state.range(0));
  const auto& generated = project(scale);
  const Path changed = generated.root / generated.documents[generated.documents.size() / 2];
  std::vector<double> times;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (change_one) std::ofstream(changed, std::ios::app) << "A new line " << ++round << ".\n";
    if (cache == Cache::Cold) vorin::bench::drop_cached_pages(generated.root);
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    auto opened = vorin::project_open(generated.root);
    if (!opened.ok()) {
      state.SkipWithError(opened.error().display().c_str());
      return;
    }
    auto snapshot = vorin::project_snapshot(*opened.value());
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    benchmark::DoNotOptimize(snapshot);
    state.PauseTiming();
    opened.value().reset();
    state.ResumeTiming();
  }
  state.counters["median_ms"] = median(times) * 1e3;
  state.counters["ratio_to_cat"] = median(times) / cat_median(scale, cache);
}

void BM_OpenProject(benchmark::State& state) { open_case(state, Cache::Warm, false); }
BENCHMARK(BM_OpenProject)->Arg(1)->Arg(20)->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_OpenProjectCold(benchmark::State& state) { open_case(state, Cache::Cold, false); }
BENCHMARK(BM_OpenProjectCold)->Arg(1)->Arg(20)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ReopenAfterOneChange(benchmark::State& state) { open_case(state, Cache::Warm, true); }
BENCHMARK(BM_ReopenAfterOneChange)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
