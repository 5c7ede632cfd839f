// A project search over a book of 2,000 documents and 500,000 words held in
// memory (S) and over one ten times its size (L), with fewer than 1,000 hits: a
// plain whole-word text ignoring case, and a case-sensitive pattern; each against
// `rg` with the matching options over the same folder, spawned in this run at
// the same size. (rg's -w counts "_" as a word character and ours does not; the
// generated text holds no "_".)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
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

struct Size {
  const char* name;
  std::size_t documents;
};
constexpr Size kSizes[] = {{"S", 2000}, {"L", 20000}};

struct Book {
  fs::path root;
  vorin::OpenProjectPtr project;
};

// The book of `documents` documents of 250 words each, written once and opened.
Book& book(std::size_t documents) {
  static std::map<std::size_t, Book> made;
  if (auto found = made.find(documents); found != made.end()) return found->second;
  const fs::path parent = fs::temp_directory_path() / ("vorin-project-search-bench-" + std::to_string(documents));
  fs::remove_all(parent);
  fs::create_directories(parent);
  Book b;
  b.root = vorin::bench::generate_project(parent, documents, documents * 250, 20, 42).root;
  auto opened = vorin::project_open(b.root);
  if (!opened.ok()) std::abort();
  b.project = std::move(opened).value();
  return made[documents] = std::move(b);
}

void run_search(benchmark::State& state, std::size_t documents, vorin::SearchQuery query) {
  vorin::OpenProject& project = *book(documents).project;
  std::size_t hits = 0;
  for (auto _ : state) {
    vorin::ProjectGuard guard = vorin::project_lock(project);
    auto results = vorin::search_project(*guard, query, std::nullopt, vorin::kSearchHitLimit);
    if (!results.ok() || results.value().total == 0 || results.value().truncated) {
      state.SkipWithError("the search did not find a few hits");
      break;
    }
    hits = results.value().total;
    benchmark::DoNotOptimize(results);
  }
  state.counters["hits"] = static_cast<double>(hits);
}

vorin::SearchQuery plain_query() {
  vorin::SearchQuery query;
  query.text = kPlain;
  query.whole_word = true;
  return query;
}

vorin::SearchQuery pattern_query() {
  vorin::SearchQuery query;
  query.text = kPattern;
  query.regex = true;
  query.case_ = true;
  return query;
}

std::string named(const char* what, const Size& size) { return std::string(what) + "_" + size.name; }

// Each case at each size, the baseline first; one closing ratio per case and size.
std::vector<vorin::bench::RatioReporter::Pair> register_cases() {
  std::vector<vorin::bench::RatioReporter::Pair> pairs;
  for (const Size& size : kSizes) {
    const std::size_t documents = size.documents;
    const auto add = [](const std::string& name, auto run) {
      benchmark::RegisterBenchmark(name.c_str(), run)
          ->Unit(benchmark::kMillisecond)
          ->Repetitions(7)
          ->ReportAggregatesOnly(true);
    };
    add(named("BM_RipgrepPlain", size), [documents](benchmark::State& state) {
      vorin::bench::run_ripgrep(state, {"-n", "-F", "-i", "-w", kPlain}, book(documents).root.string());
    });
    add(named("BM_SearchPlain", size),
        [documents](benchmark::State& state) { run_search(state, documents, plain_query()); });
    add(named("BM_RipgrepPattern", size), [documents](benchmark::State& state) {
      vorin::bench::run_ripgrep(state, {"-n", kPattern}, book(documents).root.string());
    });
    add(named("BM_SearchPattern", size),
        [documents](benchmark::State& state) { run_search(state, documents, pattern_query()); });
    pairs.push_back({named("BM_RipgrepPlain", size), named("BM_SearchPlain", size),
                     std::string("plain search / rg -F -i -w at ") + size.name, "within 2x"});
    pairs.push_back({named("BM_RipgrepPattern", size), named("BM_SearchPattern", size),
                     std::string("pattern search / rg at ") + size.name, "within 2x"});
  }
  return pairs;
}

}  // namespace

int main(int argc, char** argv) {
  return vorin::bench::run_with_ratio(argc, argv, vorin::bench::RatioReporter(register_cases()));
}
