// Comparing a chapter with its revised text, as the History view does after a
// few edits, for chapters of 5,000 and 50,000 words: by words and, for the
// shorter one, by characters. The baseline, measured in the same run, is
// counting the words of both texts (what every save already does). Counter
// ratio_to_count: the comparison's time over the baseline's; the goal is that
// it stays about the same at both sizes (the cost follows the text, not more).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "core/counts/count_text.hpp"
#include "core/history/text_diff.hpp"
#include "support/manuscript_generator.hpp"

namespace {

constexpr uint64_t kSeed = 20241218;

struct Pair {
  std::string old_text;
  std::string new_text;
};

// The chapter and a revision of it: a sentence added near the start, a few
// words replaced in the middle and a paragraph cut near the end.
const Pair& texts(std::size_t words) {
  static std::map<std::size_t, Pair> made;
  auto found = made.find(words);
  if (found != made.end()) return found->second;
  Pair p;
  p.old_text = vorin::bench::generate_manuscript(kSeed, words);
  p.new_text = p.old_text;
  const std::size_t n = p.new_text.size();
  p.new_text.replace(n * 3 / 4, n / 200, "");
  p.new_text.replace(n / 2, 24, "the harbour lights went out one by one");
  p.new_text.insert(n / 10, "A gull cried over the empty quay. ");
  return made.emplace(words, std::move(p)).first->second;
}

double baseline_seconds(const Pair& p) {
  std::vector<double> runs;
  for (int round = 0; round < 9; ++round) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(vorin::count_text(p.old_text));
    benchmark::DoNotOptimize(vorin::count_text(p.new_text));
    runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

void compare(benchmark::State& state, vorin::DiffGranularity granularity) {
  const Pair& p = texts(static_cast<std::size_t>(state.range(0)));
  const double baseline = baseline_seconds(p);
  std::vector<double> runs;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(vorin::diff_for_history(p.old_text, p.new_text, granularity));
    runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(runs.begin(), runs.end());
  const double median = runs[runs.size() / 2];
  state.counters["diff_ms"] = median * 1e3;
  state.counters["count_ms"] = baseline * 1e3;
  state.counters["ratio_to_count"] = median / baseline;
}

void BM_CompareByWords(benchmark::State& state) { compare(state, vorin::DiffGranularity::Word); }
void BM_CompareByChars(benchmark::State& state) { compare(state, vorin::DiffGranularity::Char); }

BENCHMARK(BM_CompareByWords)->Arg(5'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareByChars)->Arg(5'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
