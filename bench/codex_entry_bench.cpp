// Changing one codex entry (its summary, in place) in open projects of 200 and
// of 2,000 documents, against one bare atomic write of the entry's file in the
// same run: the change must cost the same in the bigger book.
// Counters: median_ms, ratio_to_bare_write (median over the bare writes' median).

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <map>

#include "core/codex/codex_entry_operations.hpp"
#include "core/project/open_project.hpp"
#include "support/bare_write.hpp"
#include "support/project_generator.hpp"

namespace {

using vorin::bench::median;

constexpr std::uint64_t kSeed = 20241218;

struct Fixture {
  vorin::OpenProjectPtr project;
  std::string id;
  std::filesystem::path file;
};

// Builds the project for a size on the first call and hands the same one back afterwards.
// References stay valid because std::map never moves its elements when another size is added.
Fixture& fixture(std::size_t documents) {
  static std::map<std::size_t, Fixture> made;
  auto [it, fresh] = made.try_emplace(documents);
  if (!fresh) return it->second;
  const auto folder = std::filesystem::temp_directory_path() / ("vorin-codex-bench-" + std::to_string(documents));
  // The word total grows with the documents, at 250 each: 200 give 50,000 words, 2,000 give
  // 500,000.
  auto generated = vorin::bench::generate_project(folder, documents, documents * 250, 20, kSeed);
  auto opened = vorin::project_open(generated.root);
  if (!opened.ok()) std::abort();
  Fixture& f = it->second;
  f.project = std::move(opened).value();
  auto created = vorin::codex_create(*f.project, vorin::CodexKind::Character, std::nullopt, "Ann Vale", {}, "");
  if (!created.ok()) std::abort();
  f.id = created.value().id;
  // Must match where codex_create puts a character of this name, since the benchmark reads the
  // entry's bytes from here.
  f.file = generated.root / "codex/characters/Ann Vale.md";
  return f;
}

void BM_CodexSetSummary(benchmark::State& state) {
  Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
  std::string text;
  {
    std::ifstream in(f.file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Beside the entry, so both writes go to the same folder.
  const auto baseline = f.file.parent_path() / "bench-baseline.bin";
  std::vector<double> times, bare;
  std::size_t round = 0;
  for (auto _ : state) {
    vorin::CodexPatch patch;
    // Round 0 sets "A keeper of lights", round 1 "A lighthouse keeper", and so on, so within a run
    // each patch differs from the one before.
    patch.summary = std::optional<std::string>(round++ % 2 ? "A lighthouse keeper" : "A keeper of lights");
    // Paired with each change, so both medians see the same machine load, and kept outside the
    // span timed below.
    bare.push_back(vorin::bench::time_bare_write(baseline, text));
    const auto start = std::chrono::steady_clock::now();
    auto changed = vorin::codex_set(*f.project, f.id, patch);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!changed.ok()) {
      state.SkipWithError("the entry was not changed");
      return;
    }
  }
  state.counters["median_ms"] = median(times) * 1e3;
  // Medians of 3 ms and 2 ms would give 1.5.
  state.counters["ratio_to_bare_write"] = median(times) / median(bare);
}
BENCHMARK(BM_CodexSetSummary)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
