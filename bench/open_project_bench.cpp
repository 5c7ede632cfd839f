// Opening a project of 2,000 documents and 500,000 words, from the open call
// to the snapshot, against reading every file's bytes in the same run.
// Counters: ratio_to_raw_read (median open over median raw read) and
// median_ms. A second case reopens after one document changed on disk.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "core/project/open_project.hpp"
#include "core/files/disk_fs.hpp"
#include "support/project_generator.hpp"

namespace {

using vorin::Path;

constexpr std::size_t kDocuments = 2000;
constexpr std::size_t kWords = 500'000;
constexpr std::uint64_t kSeed = 20240611;

const vorin::bench::GeneratedProject& project() {
  static const vorin::bench::GeneratedProject generated = [] {
    auto made = vorin::bench::generate_project(std::filesystem::temp_directory_path() / "vorin-open-bench",
                                               kDocuments, kWords, 20, kSeed);
    // The first open settles ids the generator may have repeated.
    auto opened = vorin::project_open(made.root);
    if (!opened.ok()) std::abort();
    return made;
  }();
  return generated;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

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

double raw_read_median() {
  static const double value = [] {
    vorin::DiskFs fs;
    std::vector<double> times;
    for (int i = 0; i < 15; ++i) {
      auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(read_all(fs, project().root));
      times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return median(times);
  }();
  return value;
}

void BM_RawRead(benchmark::State& state) {
  vorin::DiskFs fs;
  std::vector<double> times;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(read_all(fs, project().root));
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["median_ms"] = median(times) * 1e3;
  state.counters["ratio_to_raw_read"] = median(times) / raw_read_median();
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);

void open_case(benchmark::State& state, bool change_one) {
  const auto& generated = project();
  const Path changed = generated.root / generated.documents[kDocuments / 2];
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
  state.counters["ratio_to_raw_read"] = median(times) / raw_read_median();
}

void BM_OpenProject(benchmark::State& state) { open_case(state, false); }
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);

void BM_ReopenAfterOneChange(benchmark::State& state) { open_case(state, true); }
BENCHMARK(BM_ReopenAfterOneChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
