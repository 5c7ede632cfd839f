// The mention matcher on a 500,000-word manuscript against 300 codex entries
// with aliases, against `rg -c -F -f` of the same names (titles and aliases,
// one a line) over the same text written to a file, spawned in the same run;
// the final line gives the ratio (goal: at most 1). A plain byte scan of the
// text (memchr for a byte it does not hold) shows the floor of any pass over it.
//
// Also the cost of bringing the mentions up to date after one edited
// 5,000-word document, and of the codex refresh after a binder change of one
// manuscript document, each in a project of 40 and of 400 such documents:
// counters small_us, large_us and ratio_large_to_small (goal: about 1, the
// cost must not grow with the book).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/codex/codex_refresh.hpp"
#include "core/codex/doc_mentions.hpp"
#include "core/codex/pattern_map.hpp"
#include "core/values/content_hash.hpp"
#include "core/project/open_project.hpp"
#include "support/codex_generator.hpp"
#include "support/manuscript_generator.hpp"
#include "support/project_generator.hpp"
#include "support/ratio_reporter.hpp"
#include "support/ripgrep_run.hpp"
#include "support/temp_file.hpp"

namespace {

using namespace vorin;

constexpr std::size_t kEntries = 300;
constexpr std::uint64_t kSeed = 20250301;

std::vector<CodexEntry> made_entries() { return bench::generate_codex_entries(kEntries); }

// The text with a name of an entry put in after every 120th space.
std::string with_names(const std::string& text, const std::vector<CodexEntry>& entries) {
  std::string out;
  out.reserve(text.size() + text.size() / 40);
  std::size_t spaces = 0;
  std::size_t next = 0;
  for (const char c : text) {
    out.push_back(c);
    if (c != ' ' || ++spaces % 120 != 0) continue;
    const CodexEntry& e = entries[next++ % entries.size()];
    out += next % 2 == 0 || e.aliases.empty() ? e.title : e.aliases.front().text;
    out += ' ';
  }
  return out;
}

// Every title and alias of the entries, one a line.
std::string names_lines(const std::vector<CodexEntry>& entries) {
  std::string lines;
  for (const CodexEntry& e : entries) {
    lines += e.title + "\n";
    for (const Alias& alias : e.aliases) lines += alias.text + "\n";
  }
  return lines;
}

struct ScanFixture {
  CodexMatcher matcher;
  std::string text;
  // The same text and names as files, for `rg`.
  std::string text_file;
  std::string names_file;
};

ScanFixture& scan_fixture() {
  static ScanFixture made = [] {
    const auto entries = made_entries();
    ScanFixture f{build_codex_matcher(build_pattern_map(entries)),
                  with_names(bench::generate_manuscript(kSeed, 500'000), entries), {}, {}};
    f.text_file = bench::write_temp_file(f.text);
    f.names_file = bench::write_temp_file(names_lines(entries));
    return f;
  }();
  return made;
}

void BM_RipgrepCountNames(benchmark::State& state) {
  const ScanFixture& f = scan_fixture();
  bench::run_ripgrep(state, {"-c", "-F", "-f", f.names_file}, f.text_file);
  state.SetBytesProcessed(static_cast<std::int64_t>(f.text.size() * state.iterations()));
}
BENCHMARK(BM_RipgrepCountNames)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MemchrScan(benchmark::State& state) {
  const std::string& text = scan_fixture().text;
  for (auto _ : state) {
    const void* found = std::memchr(text.data(), '\x01', text.size());
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}
BENCHMARK(BM_MemchrScan)->Unit(benchmark::kMillisecond);

void BM_MentionScan(benchmark::State& state) {
  const ScanFixture& f = scan_fixture();
  std::size_t entries = 0;
  for (auto _ : state) {
    const MentionMap found = doc_mentions(f.matcher, f.text);
    entries = found.size();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries_found"] = static_cast<double>(entries);
  state.counters["patterns"] = static_cast<double>(f.matcher.patterns.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(f.text.size() * state.iterations()));
}
BENCHMARK(BM_MentionScan)->Unit(benchmark::kMillisecond);

// The parts of the scan: the automaton's pass alone (every occurrence, no
// filter), and the matches with their filters (no blanking of review marks).
void BM_AutomatonPass(benchmark::State& state) {
  const ScanFixture& f = scan_fixture();
  std::size_t occurrences = 0;
  for (auto _ : state) {
    occurrences = 0;
    byte_automaton_scan(*f.matcher.automaton, f.text, [&](const ByteMatch&) { ++occurrences; });
    benchmark::DoNotOptimize(occurrences);
  }
  state.counters["occurrences"] = static_cast<double>(occurrences);
  state.counters["states"] = static_cast<double>(f.matcher.automaton->output_start.size() - 1);
  state.counters["classes"] = static_cast<double>(f.matcher.automaton->class_count);
}
BENCHMARK(BM_AutomatonPass)->Unit(benchmark::kMillisecond);

void BM_FindMentions(benchmark::State& state) {
  const ScanFixture& f = scan_fixture();
  for (auto _ : state) {
    auto found = find_mentions(f.matcher, f.text);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_FindMentions)->Unit(benchmark::kMillisecond);

// A project of `documents` scenes of about 5,000 words and the 300 entries as files.
OpenProjectPtr open_book(std::size_t documents, std::string& edited_id) {
  const auto parent = std::filesystem::temp_directory_path() / ("vorin-mention-bench-" + std::to_string(documents));
  auto generated = bench::generate_project(parent, documents, documents * 5000, 10, kSeed + documents);
  bench::write_codex_entries(generated.root, made_entries());
  auto opened = project_open(generated.root);
  if (!opened.ok()) std::abort();
  auto state = project_lock(*opened.value());
  for (const auto& [id, node] : state->store.nodes)
    if (node.path == generated.documents.front()) edited_id = id;
  return std::move(opened).value();
}

double median_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The median time of `step` on the project, over `rounds` rounds.
template <class Step>
double median_us(OpenProject& project, const std::string& id, int rounds, Step step) {
  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) {
    auto state = project_lock(project);
    const auto start = std::chrono::steady_clock::now();
    step(*state, id, round);
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    (void)take_project_events(*state);
  }
  return median_of(times);
}

// An edit: the document's body changes (one of two texts with names in them),
// then its mentions are brought up to date.
void edit_one_document(ProjectState& state, const std::string& id, int round) {
  static const std::string bodies[2] = {
      with_names(bench::generate_manuscript(kSeed + 1, 5000), made_entries()),
      with_names(bench::generate_manuscript(kSeed + 2, 5000), made_entries())};
  DocData& doc = *state.store.nodes.at_to_change(id).doc();
  doc.body = bodies[round % 2];
  doc.hash = content_hash(doc.body);
  refresh_doc_mentions(state, id);
}

// A binder change of one manuscript document (its path), then the whole refresh.
void move_one_document(ProjectState& state, const std::string& id, int round) {
  StoredNode& node = state.store.nodes.at_to_change(id);
  node.path = "manuscript/moved-" + std::to_string(round % 2) + ".md";
  refresh_codex_index(state, true);
}

template <class Step>
void two_sizes(benchmark::State& state, Step step) {
  static std::string small_id, large_id;
  static OpenProjectPtr small = open_book(40, small_id);
  static OpenProjectPtr large = open_book(400, large_id);
  double small_us = 0, large_us = 0;
  for (auto _ : state) {
    small_us = median_us(*small, small_id, 21, step);
    large_us = median_us(*large, large_id, 21, step);
  }
  state.counters["small_us"] = small_us;
  state.counters["large_us"] = large_us;
  state.counters["ratio_large_to_small"] = large_us / small_us;
}

void BM_EditedDocumentTwoSizes(benchmark::State& state) { two_sizes(state, edit_one_document); }
BENCHMARK(BM_EditedDocumentTwoSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BinderChangeTwoSizes(benchmark::State& state) { two_sizes(state, move_one_document); }
BENCHMARK(BM_BinderChangeTwoSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int status = vorin::bench::run_with_ratio(
      argc, argv,
      vorin::bench::RatioReporter("BM_RipgrepCountNames", "BM_MentionScan", "mention scan / rg -c -F -f", "at most 1"));
  std::filesystem::remove(scan_fixture().text_file);
  std::filesystem::remove(scan_fixture().names_file);
  return status;
}
