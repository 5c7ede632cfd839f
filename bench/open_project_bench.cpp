// Opening a project of 2,300 documents and 570,000 words, and one twenty times
// its size, from the open call to the snapshot, against reading every file's
// bytes in the same run (both warm). Counters: ratio_to_raw_read (median open
// over median raw read) and median_ms. A second case reopens after one document
// changed on disk.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>

#include "core/project/open_project.hpp"
#include "core/files/disk_fs.hpp"
#include "support/project_generator.hpp"
#include "support/bare_write.hpp"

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

// Every file of the folder read once, walking it through the same file layer.
std::size_t read_all(vorin::ProjectFs& fs, const Path& folder) {
  std::size_t bytes = 0;
  auto entries = fs.list_dir(folder);
  if (!entries.ok()) return 0;
  for (const auto& entry : entries.value()) {
    if (entry.is_dir) {
      bytes += read_all(fs, folder / entry.name);
    } else if (auto data = fs.read(folder / entry.name); data.ok()) {
      bytes += data.value().size();
    }
  }
  return bytes;
}

double raw_read_median(std::size_t scale) {
  static std::map<std::size_t, double> medians;
  if (auto found = medians.find(scale); found != medians.end()) return found->second;
  vorin::DiskFs fs;
  std::vector<double> times;
  for (int i = 0; i < 9; ++i) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(read_all(fs, project(scale).root));
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return medians[scale] = median(times);
}

void BM_RawRead(benchmark::State& state) {
  const auto scale = static_cast<std::size_t>(state.range(0));
  vorin::DiskFs fs;
  std::vector<double> times;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(read_all(fs, project(scale).root));
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["median_ms"] = median(times) * 1e3;
  state.counters["ratio_to_raw_read"] = median(times) / raw_read_median(scale);
}
BENCHMARK(BM_RawRead)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

void open_case(benchmark::State& state, bool change_one) {
  const auto scale = static_cast<std::size_t>(state.range(0));
  const auto& generated = project(scale);
  const Path changed = generated.root / generated.documents[generated.documents.size() / 2];
  std::vector<double> times;
  int round = 0;
  for (auto _ : state) {
    if (change_one) {
      state.PauseTiming();
      std::ofstream(changed, std::ios::app) << "A new line " << ++round << ".\n";
      state.ResumeTiming();
    }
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
  state.counters["ratio_to_raw_read"] = median(times) / raw_read_median(scale);
}

void BM_OpenProject(benchmark::State& state) { open_case(state, false); }
BENCHMARK(BM_OpenProject)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_ReopenAfterOneChange(benchmark::State& state) { open_case(state, true); }
BENCHMARK(BM_ReopenAfterOneChange)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
