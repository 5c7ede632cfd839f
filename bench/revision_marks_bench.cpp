// The revision marks of a 10,000-word chapter against four rounds, each of
// which changed a few of its paragraphs, in projects of 200 and 2,000
// documents; against four runs of `git diff --no-index --word-diff=porcelain`
// over the same baseline and text files in the same run.
// Warm: the round states are cached; cold: the first marks after a round was
// started (the cache emptied).
// Counters: warm_ms, cold_ms, git_ms (medians) and ratio_warm, ratio_cold
// (over git_ms; the goal for warm is at most 0.5).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "core/documents/document.hpp"
#include "core/project/open_project.hpp"
#include "core/revisions/revision_operations.hpp"
#include "core/revisions/round_state.hpp"
#include "support/bench_timing.hpp"
#include "support/document_generator.hpp"
#include "support/project_generator.hpp"
#include "support/bare_write.hpp"
#include "support/temp_file.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kSeed = 20251218;
constexpr int kRounds = 4;

struct Setup {
  vorin::OpenProjectPtr project;
  std::string id;
  std::string body;  // the chapter as the editor holds it
  fs::path current_file;
  std::vector<fs::path> baselines;
};

using vorin::bench::median;

using vorin::bench::read_file;

void write_all(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The body with a few paragraphs (chosen by `round`) given a changed sentence.
std::string changed_body(const std::string& body, int round) {
  std::vector<std::string> paragraphs;
  for (std::size_t at = 0; at < body.size();) {
    const std::size_t end = std::min(body.find("\n\n", at), body.size());
    paragraphs.push_back(body.substr(at, end - at));
    at = end + 2;
  }
  for (int k = 0; k < 3; ++k) {
    std::string& p = paragraphs[(static_cast<std::size_t>(round) * 37 + static_cast<std::size_t>(k) * 101) % paragraphs.size()];
    p.insert(p.size() / 2, " and then, in round " + std::to_string(round) + ", something else ");
  }
  std::string joined;
  for (const auto& p : paragraphs) joined += p + "\n\n";
  return joined;
}

Setup& setup_of(std::size_t documents) {
  static std::map<std::size_t, Setup> made;
  if (auto found = made.find(documents); found != made.end()) return found->second;
  const fs::path base = fs::temp_directory_path() / ("vorin-revision-bench-" + std::to_string(documents));
  fs::remove_all(base);
  fs::create_directories(base);
  auto generated = vorin::bench::generate_project(base / "book", documents, documents * 250, 20, kSeed);
  // One chapter of 10,000 words, its paragraphs made from a generated text.
  const fs::path chapter = generated.root / generated.documents[documents / 2];
  std::string text = read_file(chapter);
  const auto split = vorin::read_document_lenient(text);
  const std::string head(split.head);
  std::string body;
  for (const std::string& doc : vorin::bench::generate_documents(1, 10000, kSeed + 1))
    body += std::string(vorin::read_document_lenient(doc).body);
  std::string paragraphs;
  std::istringstream words(body);
  std::string word;
  for (int n = 1; words >> word; ++n) paragraphs += word + (n % 80 == 0 ? "\n\n" : " ");
  body = paragraphs + "\n";
  write_all(chapter, head + body);

  Setup s;
  auto opened = vorin::project_open(generated.root);
  if (!opened.ok()) std::abort();
  s.project = std::move(opened).value();
  {
    vorin::ProjectGuard state = vorin::project_lock(*s.project);
    for (const auto& [id, node] : state->store.nodes)
      if (node.path == generated.documents[documents / 2]) s.id = id;
  }
  for (int round = 1; round <= kRounds; ++round) {
    if (!vorin::revision_start(*s.project).ok()) std::abort();
    body = changed_body(body, round);
    write_all(chapter, head + body);
    s.baselines.push_back(generated.root / ".vorin/revisions" / ("r" + std::to_string(round)) / (s.id + ".md"));
  }
  s.body = changed_body(body, kRounds + 1);
  s.current_file = base / "current.md";
  write_all(s.current_file, s.body);
  return made.emplace(documents, std::move(s)).first->second;
}

void BM_RevisionMarks(benchmark::State& state) {
  Setup& s = setup_of(static_cast<std::size_t>(state.range(0)));
  std::vector<double> warm, cold, git;
  for (auto _ : state) {
    {
      vorin::ProjectGuard guard = vorin::project_lock(*s.project);
      round_states_of(*guard).clear();
    }
    cold.push_back(1000 * vorin::bench::seconds_of([&] {
      if (!vorin::revision_marks(*s.project, s.id, s.body).ok()) state.SkipWithError("no marks");
    }));
    for (int i = 0; i < 3; ++i)
      warm.push_back(1000 * vorin::bench::seconds_of([&] {
        auto marks = vorin::revision_marks(*s.project, s.id, s.body);
        if (!marks.ok() || marks.value().marks.empty()) state.SkipWithError("no marks");
      }));
    git.push_back(1000 * vorin::bench::seconds_of([&] {
      for (const fs::path& baseline : s.baselines) {
        const std::string line = "git diff --no-index --word-diff=porcelain '" + baseline.string() + "' '" +
                                 s.current_file.string() + "' > /dev/null";
        (void)std::system(line.c_str());  // exits 1 when the files differ
      }
    }));
  }
  state.counters["warm_ms"] = median(warm);
  state.counters["cold_ms"] = median(cold);
  state.counters["git_ms"] = median(git);
  state.counters["ratio_warm"] = median(warm) / median(git);
  state.counters["ratio_cold"] = median(cold) / median(git);
}

}  // namespace

BENCHMARK(BM_RevisionMarks)->Arg(200)->Arg(2000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
