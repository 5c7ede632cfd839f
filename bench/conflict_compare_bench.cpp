// Comparing one sync conflict of a 2,000-word chapter with its document, in projects
// of 200 and 2,000 documents: the whole comparison the compare view asks for (the
// store listed, every path checked, both texts read, the folder and fingerprint, the
// word diff) against the word diff of the same two texts alone, in the same run.
// Counters: compare_ms, diff_ms (medians) and ratio (compare over diff), and nodes_ms: the
// one pass over the binder's nodes that listing the store needs, the part that grows with
// the book.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "core/conflicts/conflict_arrival.hpp"
#include "core/conflicts/conflict_compare.hpp"
#include "core/documents/document.hpp"
#include "core/history/text_diff.hpp"
#include "core/project/open_project.hpp"
#include "support/bench_timing.hpp"
#include "support/project_generator.hpp"
#include "support/bare_write.hpp"
#include "support/temp_file.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kSeed = 20251218;

struct Setup {
  vorin::OpenProjectPtr project;
  std::string id;  // the conflict's
  std::string mine;
  std::string theirs;
};

using vorin::bench::median;

using vorin::bench::read_file;

Setup& setup_of(std::size_t documents) {
  static std::map<std::size_t, Setup> made;
  if (auto found = made.find(documents); found != made.end()) return found->second;
  const fs::path base = fs::temp_directory_path() / ("vorin-conflict-bench-" + std::to_string(documents));
  fs::remove_all(base);
  fs::create_directories(base);
  auto generated = vorin::bench::generate_project(base / "book", documents, documents * 2000, 20, kSeed);
  const fs::path chapter = generated.root / generated.documents[documents / 2];
  Setup s;
  s.mine = read_file(chapter);
  // The other device changed every twentieth word.
  std::string changed;
  std::istringstream words(std::string(vorin::read_document_lenient(s.mine).body));
  std::string word;
  for (int n = 1; words >> word; ++n) changed += (n % 20 == 0 ? "altered" : word) + " ";
  s.theirs = std::string(vorin::read_document_lenient(s.mine).head) + changed + "\n";
  const fs::path copy = chapter.parent_path() / (chapter.stem().string() + ".sync-conflict-20240501-101500.md");
  std::ofstream(copy, std::ios::binary) << s.theirs;
  auto opened = vorin::project_open(generated.root);
  if (!opened.ok()) std::abort();
  s.project = std::move(opened).value();
  for (const auto& entry : fs::directory_iterator(generated.root / ".vorin/conflicts"))
    if (entry.path().extension() == ".md") s.id = entry.path().filename();
  return made.emplace(documents, std::move(s)).first->second;
}

void BM_ConflictCompare(benchmark::State& state) {
  Setup& s = setup_of(static_cast<std::size_t>(state.range(0)));
  std::vector<double> compare, diff;
  for (auto _ : state) {
    compare.push_back(1000 * vorin::bench::seconds_of([&] {
      vorin::ProjectGuard guard = vorin::project_lock(*s.project);
      auto conflict = vorin::compare_conflict_copy(*guard, s.id);
      if (!conflict.ok()) {
        state.SkipWithError("no comparison");
        return;
      }
      auto body = vorin::conflict_compare_body(*guard, "1", vorin::DiffGranularity::Word, conflict.value());
      benchmark::DoNotOptimize(body);
    }));
    diff.push_back(1000 * vorin::bench::seconds_of([&] {
      auto d = vorin::diff_for_history(vorin::read_document_lenient(s.mine).body,
                                       vorin::read_document_lenient(s.theirs).body, vorin::DiffGranularity::Word);
      benchmark::DoNotOptimize(d);
    }));
  }
  std::vector<double> nodes;
  for (int i = 0; i < 9; ++i)
    nodes.push_back(1000 * vorin::bench::seconds_of([&] {
      vorin::ProjectGuard guard = vorin::project_lock(*s.project);
      benchmark::DoNotOptimize(vorin::conflict_nodes(guard->store));
    }));
  state.counters["nodes_ms"] = median(nodes);
  state.counters["compare_ms"] = median(compare);
  state.counters["diff_ms"] = median(diff);
  state.counters["ratio"] = median(compare) / median(diff);
}

}  // namespace

BENCHMARK(BM_ConflictCompare)->Arg(200)->Arg(2000)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
