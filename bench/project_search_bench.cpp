// A project search over a book of 2,000 documents and 500,000 words held in
// memory, with fewer than 1,000 hits: a plain whole-word text ignoring case,
// and a case-sensitive pattern; each against `rg` with the matching options
// over the same folder, spawned in this run. (rg's -w counts "_" as a word
// character and ours does not; the generated text holds no "_".)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "core/project/open_project.hpp"
#include "core/search/search_project.hpp"
#include "support/project_generator.hpp"
#include "support/ratio_reporter.hpp"
#include "support/ripgrep_run.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPlain = "bells beyond grey";
constexpr const char* kPattern = "grey (water|wind) bells";

const fs::path& book_root() {
  static const fs::path root = [] {
    const fs::path parent = fs::temp_directory_path() / "vorin-project-search-bench";
    fs::remove_all(parent);
    fs::create_directories(parent);
    return vorin::bench::generate_project(parent, 2000, 500000, 20, 42).root;
  }();
  return root;
}

vorin::OpenProject& book() {
  static vorin::OpenProjectPtr project = [] {
    auto opened = vorin::project_open(book_root());
    if (!opened.ok()) std::abort();
    return std::move(opened).value();
  }();
  return *project;
}

void run_search(benchmark::State& state, vorin::SearchQuery query) {
  vorin::OpenProject& project = book();
  for (auto _ : state) {
    vorin::ProjectGuard guard = vorin::project_lock(project);
    auto results = vorin::search_project(*guard, query, std::nullopt, vorin::kSearchHitLimit);
    if (!results.ok() || results.value().total == 0 || results.value().truncated) {
      state.SkipWithError("the search did not find a few hits");
      break;
    }
    benchmark::DoNotOptimize(results);
  }
}

void BM_RipgrepPlain(benchmark::State& state) {
  vorin::bench::run_ripgrep(state, {"-n", "-F", "-i", "-w", kPlain}, book_root().string());
}
void BM_SearchPlain(benchmark::State& state) {
  vorin::SearchQuery query;
  query.text = kPlain;
  query.whole_word = true;
  run_search(state, query);
}
void BM_RipgrepPattern(benchmark::State& state) {
  vorin::bench::run_ripgrep(state, {"-n", kPattern}, book_root().string());
}
void BM_SearchPattern(benchmark::State& state) {
  vorin::SearchQuery query;
  query.text = kPattern;
  query.regex = true;
  query.case_ = true;
  run_search(state, query);
}

BENCHMARK(BM_RipgrepPlain)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchPlain)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_RipgrepPattern)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchPattern)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  using vorin::bench::RatioReporter;
  return vorin::bench::run_with_ratio(
      argc, argv,
      RatioReporter({{"BM_RipgrepPlain", "BM_SearchPlain", "plain search / rg -F -i -w", "within 2x"},
                     {"BM_RipgrepPattern", "BM_SearchPattern", "pattern search / rg", "within 2x"}}));
}
