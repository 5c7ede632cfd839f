// Opening a project as a writer has it, through the `project_open` command as
// the front end calls it (the read-ahead of the project's files, the load, the
// research listing, the watch, the history opened, the snapshot and its answer),
// for a project of 2,300 documents, 570,000 words and 300 codex entries with a
// history of one checkpoint, and one twenty times its size (and codex), against
// `cat` of every file of the project folder (spawned through `find`, output
// thrown away) in the same run: both warm, and both cold (the cached pages of
// every file of the project folder and of the history dropped before each run).
// Counters: ratio_to_cat (median open over median `cat` at the same size and
// temperature) and median_ms. A last case reopens after one document changed
// on disk. The project is closed between runs, untimed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>

#include "commands/framework/app_state.hpp"
#include "commands/framework/command_areas.hpp"
#include "commands/framework/dispatcher.hpp"
#include "core/history/version_making.hpp"
#include "support/bare_write.hpp"
#include "support/codex_generator.hpp"
#include "support/command_call.hpp"
#include "support/page_cache.hpp"
#include "support/program_run.hpp"
#include "support/project_generator.hpp"

namespace {

namespace fs = std::filesystem;
using vorin::Path;
using vorin::bench::call_command;

constexpr std::size_t kDocuments = 2300;
constexpr std::size_t kWords = 570'000;
constexpr std::size_t kCodexEntries = 300;
constexpr std::uint64_t kSeed = 20240611;

// The project, and the application that opens it: its own home folder, where
// the history and the recent list live.
struct Book {
  vorin::bench::GeneratedProject generated;
  fs::path home;
  std::shared_ptr<vorin::AppState> app;
  std::unique_ptr<vorin::Dispatcher> dispatcher;
};

bool open_through_command(Book& book) {
  return call_command(*book.dispatcher, "project_open", {{"path", book.generated.root.string()}}).first;
}

void close_through_command(Book& book) {
  if (!call_command(*book.dispatcher, "project_close", nlohmann::json::object()).first) std::abort();
}

Book& book(std::size_t scale) {
  static std::map<std::size_t, Book> made;
  if (auto found = made.find(scale); found != made.end()) return found->second;
  const fs::path parent = fs::temp_directory_path() / ("vorin-open-bench-" + std::to_string(scale));
  fs::remove_all(parent);
  Book& b = made[scale];
  b.generated = vorin::bench::generate_project(parent, kDocuments * scale, kWords * scale, 20, kSeed);
  vorin::bench::write_codex_entries(b.generated.root, vorin::bench::generate_codex_entries(kCodexEntries * scale));
  b.home = parent / "home";
  fs::create_directories(b.home);
  vorin::AppServices services;
  services.env = [home = b.home.string()](const char* name) -> std::optional<std::string> {
    if (std::string_view(name) == "HOME") return home;
    return std::nullopt;
  };
  b.app = std::make_shared<vorin::AppState>(std::move(services));
  b.dispatcher = std::make_unique<vorin::Dispatcher>(b.app, vorin::app_command_table());
  // The first open settles ids the generator may have repeated; its checkpoint
  // gives the history its first version of the whole book.
  if (!open_through_command(b)) std::abort();
  auto project = b.app->shared_open_project();
  if (!project.ok()) std::abort();
  auto version = vorin::history_checkpoint(*project.value()->history, vorin::CheckpointReason::Manual);
  if (!version.ok() || !version.value()) std::abort();
  close_through_command(b);
  return b;
}

using vorin::bench::median;

enum class Cache { Warm, Cold };

void drop_pages(const Book& b, Cache cache) {
  if (cache == Cache::Warm) return;
  vorin::bench::drop_cached_pages(b.generated.root);
  vorin::bench::drop_cached_pages(b.home);
}

// One `cat` of every file of the project folder, as a reader that knows nothing
// of the project would take it.
double cat_every_file_seconds(const Book& b, Cache cache) {
  drop_pages(b, cache);
  return vorin::bench::run_program_timed(
      {"find", b.generated.root.string(), "-type", "f", "-exec", "cat", "{}", "+"});
}

double cat_median(std::size_t scale, Cache cache) {
  static std::map<std::pair<std::size_t, Cache>, double> medians;
  const auto key = std::make_pair(scale, cache);
  if (auto found = medians.find(key); found != medians.end()) return found->second;
  const Book& b = book(scale);
  std::vector<double> times;
  const int runs = cache == Cache::Cold ? 5 : 9;
  for (int i = 0; i < runs; ++i) times.push_back(cat_every_file_seconds(b, cache));
  return medians[key] = median(times);
}

void cat_case(benchmark::State& state, Cache cache) {
  const auto scale = static_cast<std::size_t>(state.range(0));
  const Book& b = book(scale);  // made before the timing starts
  std::vector<double> times;
  for (auto _ : state) times.push_back(cat_every_file_seconds(b, cache));
  state.counters["median_ms"] = median(times) * 1e3;
  state.counters["ratio_to_cat"] = median(times) / cat_median(scale, cache);
}

void BM_CatEveryFile(benchmark::State& state) { cat_case(state, Cache::Warm); }
BENCHMARK(BM_CatEveryFile)->Arg(1)->Arg(20)->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_CatEveryFileCold(benchmark::State& state) { cat_case(state, Cache::Cold); }
BENCHMARK(BM_CatEveryFileCold)->Arg(1)->Arg(20)->Iterations(5)->Unit(benchmark::kMillisecond);

void open_case(benchmark::State& state, Cache cache, bool change_one) {
  const auto scale = static_cast<std::size_t>(state.range(0));
  Book& b = book(scale);
  const Path changed = b.generated.root / b.generated.documents[b.generated.documents.size() / 2];
  std::vector<double> times;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (change_one) std::ofstream(changed, std::ios::app) << "A new line " << ++round << ".\n";
    drop_pages(b, cache);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const bool opened = open_through_command(b);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!opened) {
      state.SkipWithError("the project did not open");
      return;
    }
    state.PauseTiming();
    close_through_command(b);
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
