// The duplicate check of a file added to the research folder, with every file
// of the folder the same size as the incoming one (the worst case: each is a
// candidate) and the hash cache warm, beside the listing of the folder alone,
// both timed in the same run at 200 and 2,000 files. Counters: "ratio" (check /
// listing; near 1 means the check adds little to the listing it needs) and the
// check's time per file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/files/disk_fs.hpp"
#include "core/research/research_index.hpp"
#include "core/research/research_store.hpp"
#include "support/bench_timing.hpp"

namespace {

namespace fs = std::filesystem;

using vorin::bench::seconds_of;

std::string pdf_bytes(std::size_t n, std::uint32_t seed) { return "%PDF-" + vorin::bench::pseudo_random_bytes(n - 5, seed); }

void BM_ResearchDuplicateCheck(benchmark::State& state) {
  const auto files = static_cast<std::size_t>(state.range(0));
  constexpr std::size_t kSize = 64 * 1024;
  const fs::path root = fs::temp_directory_path() / ("vorin-bench-research-" + std::to_string(files));
  fs::remove_all(root);
  fs::create_directories(root / "research");
  for (std::size_t i = 0; i < files; ++i) {
    const std::string bytes = pdf_bytes(kSize, static_cast<std::uint32_t>(i));
    FILE* out = std::fopen((root / "research" / ("paper " + std::to_string(i) + ".pdf")).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  vorin::ProjectState project;
  project.files = vorin::project_files_new(std::make_shared<vorin::DiskFs>(), root);
  const std::string incoming = pdf_bytes(kSize, 0xFFFFFFu);
  (void)vorin::research_file_scan(project, incoming);  // fills the cache

  double listing = 0;
  double check = 0;
  for (auto _ : state) {
    listing += seconds_of([&] { benchmark::DoNotOptimize(vorin::research_scan(project)); });
    check += seconds_of([&] { benchmark::DoNotOptimize(vorin::research_file_scan(project, incoming)); });
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["ratio"] = check / listing;
  state.counters["check_us_per_file"] = check / runs / static_cast<double>(files) * 1e6;
  fs::remove_all(root);
}

}  // namespace

BENCHMARK(BM_ResearchDuplicateCheck)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
