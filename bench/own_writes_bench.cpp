// Recording the program's own writes during a long change (a replace, a restore or an
// import writes thousands of files in a row), at 2,000 and 20,000 files, beside
// putting the same path texts into a hash set in the same run. Counter "ratio" is
// the record's time over the set's; it should stay about the same at both sizes,
// since one more write must not cost more in a bigger book. Counter "memory_ratio"
// is the heap the record holds over the set's: a long change keeps thousands of
// entries for 5 s, each should cost little more than its path's text.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "core/files/own_writes.hpp"
#include "support/bench_timing.hpp"

namespace {

using vorin::bench::seconds_of;

std::vector<vorin::Path> scene_paths(std::size_t count) {
  std::vector<vorin::Path> paths;
  paths.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    paths.emplace_back("/home/writer/Books/The Salt Road/manuscript/part-" + std::to_string(i / 500) + "/chapter-" +
                       std::to_string(i / 25) + "/scene-" + std::to_string(i) + ".md");
  }
  return paths;
}

std::size_t heap_in_use() { return mallinfo2().uordblks; }

void BM_RecordOwnWrites(benchmark::State& state) {
  const auto paths = scene_paths(static_cast<std::size_t>(state.range(0)));
  double record_seconds = 0;
  double set_seconds = 0;
  for (auto _ : state) {
    record_seconds += seconds_of([&] {
      vorin::OwnWrites record;
      for (const auto& path : paths) record_own_write(record, path, vorin::OwnMark::present());
      benchmark::DoNotOptimize(record.by_path.size());
    });
    set_seconds += seconds_of([&] {
      std::unordered_set<std::string> set;
      for (const auto& path : paths) set.insert(path.native());
      benchmark::DoNotOptimize(set.size());
    });
  }
  double record_bytes = 0;
  double set_bytes = 0;
  {
    const std::size_t before = heap_in_use();
    vorin::OwnWrites record;
    for (const auto& path : paths) record_own_write(record, path, vorin::OwnMark::content_of(path.native()));
    record_bytes = static_cast<double>(heap_in_use() - before);
  }
  {
    const std::size_t before = heap_in_use();
    std::unordered_set<std::string> set;
    for (const auto& path : paths) set.insert(path.native());
    set_bytes = static_cast<double>(heap_in_use() - before);
  }
  state.counters["ratio"] = record_seconds / set_seconds;
  state.counters["memory_ratio"] = record_bytes / set_bytes;
  state.counters["bytes_per_write"] = record_bytes / static_cast<double>(paths.size());
  state.counters["us_per_write"] =
      record_seconds * 1e6 / static_cast<double>(state.iterations()) / static_cast<double>(paths.size());
}

}  // namespace

BENCHMARK(BM_RecordOwnWrites)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
