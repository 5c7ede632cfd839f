// The first thesaurus lookup after installing a WordNet-sized English pack (reading the
// archive, its BLAKE3 check, unzipping, parsing and indexing "thesaurus.json", then the
// lookup) against Python's json.load of the same member, in the same run; and the median of
// warm lookups once the index is loaded.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/files/disk_fs.hpp"
#include "core/language_packs/pack_manager.hpp"
#include "core/language_packs/thesaurus_lookup.hpp"
#include "platform/blake3/blake3.hpp"
#include "platform/json/json_io.hpp"
#include "platform/zip/zip_write.hpp"
#include "support/ratio_reporter.hpp"

namespace {

namespace fs = std::filesystem;
using vorin::PackId;

constexpr int kSynsets = 117'000;   // about WordNet's count of synsets
constexpr int kLemmas = 147'000;    // and of index words

// A small deterministic generator of letters.
struct Letters {
  // A xorshift generator: the state must not be 0, since shifts and xors of 0 give 0 for good. The
  // fixed start gives the same pack in each run.
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  std::uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  std::string word(int min, int max) {
    // Both ends are included: word(4, 11) takes 4 plus a remainder of 0 to 7.
    const int length = min + static_cast<int>(next() % static_cast<std::uint64_t>(max - min + 1));
    std::string w;
    for (int i = 0; i < length; ++i) w += static_cast<char>('a' + next() % 26);
    return w;
  }
};

// "thesaurus.json" of WordNet's size: senses of 1 to 4 words with a gloss, some antonyms and
// related senses; each index word in 1 to 3 senses. "run" and "happy" are among the words.
std::string wordnet_sized_json() {
  Letters letters;
  std::vector<std::string> lemmas;
  lemmas.reserve(kLemmas);
  lemmas.push_back("run");
  lemmas.push_back("happy");
  // Every seventh entry gets a second word after a space, so the index also holds phrases. The
  // loop starts at 2 because "run" and "happy" already fill places 0 and 1.
  for (int i = 2; i < kLemmas; ++i) lemmas.push_back(letters.word(4, 11) + (i % 7 == 0 ? " " + letters.word(3, 8) : ""));
  // Filled while the senses are written and read back for the index, so both halves of the JSON
  // refer to the same sense numbers.
  std::vector<std::vector<std::uint32_t>> senses_of(kLemmas);
  std::string json = R"({"v":1,"s":[)";
  for (int s = 0; s < kSynsets; ++s) {
    if (s) json += ',';
    const char pos = "nvasr"[letters.next() % 5];
    json += "[\"";
    json += pos;
    json += "\",[";
    const int words = 1 + static_cast<int>(letters.next() % 4);
    for (int w = 0; w < words; ++w) {
      // The first two senses are tied to lemmas 0 and 1, so "run" and "happy" have a sense of
      // their own whatever the later draws give.
      const auto lemma = static_cast<std::uint32_t>(s < 2 ? s : letters.next() % kLemmas);
      // A lemma keeps at most 3 senses in the index; later senses may still list it among their
      // words.
      if (senses_of[lemma].size() < 3) senses_of[lemma].push_back(static_cast<std::uint32_t>(s));
      json += (w ? ",\"" : "\"") + lemmas[lemma] + "\"";
    }
    json += "],\"";
    for (int g = 0; g < 9; ++g) json += (g ? " " : "") + letters.word(2, 8);
    json += "\"";
    // About a third of the senses carry two more elements, one antonym as text and two related
    // senses as numbers. The others end after the gloss, so the arrays have 3 or 5 elements.
    if (letters.next() % 3 == 0) {
      json += ",[\"" + lemmas[letters.next() % kLemmas] + "\"],[" + std::to_string(letters.next() % kSynsets) + "," +
              std::to_string(letters.next() % kSynsets) + "]";
    }
    json += "]";
  }
  json += R"(],"i":{)";
  bool first = true;
  for (int l = 0; l < kLemmas; ++l) {
    // A lemma that no sense drew is given a random one, so no index entry has an empty list.
    if (senses_of[l].empty()) senses_of[l].push_back(static_cast<std::uint32_t>(letters.next() % kSynsets));
    json += (first ? "\"" : ",\"") + lemmas[l] + "\":[";
    first = false;
    for (std::size_t i = 0; i < senses_of[l].size(); ++i) json += (i ? "," : "") + std::to_string(senses_of[l][i]);
    json += "]";
  }
  return json + "}}";
}

// The installed pack: a data folder with the archive and its record, and the member as a file.
struct Installed {
  fs::path data;
  fs::path member;
  // The size of the JSON before zipping; both compared benchmarks report their throughput by it.
  std::size_t member_bytes = 0;
};

const Installed& installed() {
  // Generating and zipping the pack happens once, on first use, and the benchmarks share the
  // result.
  static const Installed once = [] {
    Installed made;
    // The process id keeps two benchmark runs at the same time out of each other's folder.
    made.data = fs::temp_directory_path() / ("vorin-thesaurus-bench-" + std::to_string(getpid()));
    fs::create_directories(made.data / "packs");
    const std::string json = wordnet_sized_json();
    made.member_bytes = json.size();
    made.member = made.data / "thesaurus.json";
    std::FILE* out = std::fopen(made.member.c_str(), "wb");
    std::fwrite(json.data(), 1, json.size(), out);
    std::fclose(out);
    // The archive holds the same JSON as the loose member file, so Python and the lookup parse
    // equal content.
    const std::string archive = vorin::zip_write({{"thesaurus.json", json}}).value();
    out = std::fopen((made.data / "packs" / "en-thesaurus.zip").c_str(), "wb");
    std::fwrite(archive.data(), 1, archive.size(), out);
    std::fclose(out);
    vorin::PacksStateFile file;
    // Size and hash are taken from the very bytes written above. They must be updated together
    // with the archive, or the record would no longer describe it.
    file.installed[PackId::en_thesaurus] = {"2025.1", archive.size(), vorin::blake3_hex(archive),
                                            "2025-03-01T10:00:00+00:00"};
    const std::string state = vorin::to_json_string(file, vorin::JsonLayout::pretty) + "\n";
    out = std::fopen((made.data / "packs" / "packs.json").c_str(), "wb");
    std::fwrite(state.data(), 1, state.size(), out);
    std::fclose(out);
    std::atexit([] { std::error_code ignored; fs::remove_all(installed().data, ignored); });
    return made;
  }();
  return once;
}

// Reads the state again from the shared folder on each call, so a caller gets a manager that has
// not yet served a lookup.
vorin::SharedPackManager fresh_manager() {
  return vorin::load_packs_state(std::make_shared<vorin::DiskFs>(), installed().data, "",
                                 [] { return std::chrono::system_clock::now(); }, nullptr);
}

// Python's json.load of the member, timed inside the interpreter (its start-up left out).
void BM_PythonJsonLoad(benchmark::State& state) {
  // The clock in the script starts after the file is opened and stops before printing, so the
  // measured span is reading and parsing. Building this string also creates the pack, before the
  // timed loop.
  const std::string command = "/usr/bin/python3 -c \"import json,time,sys\nf=open(sys.argv[1],'rb')\n"
                              "t=time.perf_counter()\njson.load(f)\nprint(time.perf_counter()-t)\" " +
                              installed().member.string();
  for (auto _ : state) {
    std::FILE* pipe = popen(command.c_str(), "r");
    double seconds = 0;
    if (!pipe || std::fscanf(pipe, "%lf", &seconds) != 1) state.SkipWithError("python3 did not answer");
    if (pipe) pclose(pipe);
    // Hands over the seconds Python printed; UseManualTime below makes the benchmark report these
    // instead of the time spent around popen.
    state.SetIterationTime(seconds);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * installed().member_bytes));
}
// With 3 repetitions the ratio reporter ends up with the median of the 3 runs, each the mean of 5
// loads.
BENCHMARK(BM_PythonJsonLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_FirstLookupAfterInstall(benchmark::State& state) {
  for (auto _ : state) {
    // Loading the state is kept off the clock, so the measured part starts at the lookup itself.
    state.PauseTiming();
    auto manager = fresh_manager();
    state.ResumeTiming();
    // The pack is given "run" but not "running", so the inflected form is what the lookup has to
    // resolve.
    auto result = vorin::thesaurus_lookup(*manager, "running", std::string("en"));
    if (!result.ok() || !result.value().lemma) state.SkipWithError("the lookup found nothing");
    benchmark::DoNotOptimize(result);
    state.PauseTiming();
    // The manager is let go while the clock is stopped, so releasing it does not count. Timing is
    // resumed before the pass ends because the next one begins by pausing it.
    manager.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * installed().member_bytes));
}
// Must keep the same time unit as the Python baseline: the reporter divides the adjusted times as
// they are and prints "ms" after the value.
BENCHMARK(BM_FirstLookupAfterInstall)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_WarmLookup(benchmark::State& state) {
  // One manager serves the whole loop, and the lookup before the loop does the loading, so the
  // timed ones find the index ready.
  auto manager = fresh_manager();
  (void)vorin::thesaurus_lookup(*manager, "run", std::string("en"));
  // Taken in turn by the remainder of `at`: passes 0 to 3 use the four words and pass 4 starts
  // again with "running".
  const std::array<const char*, 4> words = {"running", "happy", "happier", "runs"};
  std::size_t at = 0;
  for (auto _ : state) {
    auto result = vorin::thesaurus_lookup(*manager, words[at++ % words.size()], std::string("en"));
    benchmark::DoNotOptimize(result);
  }
}
// Shown in microseconds, which is harmless here because this benchmark is not part of the ratio.
BENCHMARK(BM_WarmLookup)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(3);

}  // namespace

// The first two names must equal the registered function names, baseline first, since the reporter
// matches them as text. A name that matches nothing leaves its time at 0, and the closing ratio
// line is then not printed.
int main(int argc, char** argv) {
  return vorin::bench::run_with_ratio(
      argc, argv,
      vorin::bench::RatioReporter("BM_PythonJsonLoad", "BM_FirstLookupAfterInstall",
                                  "first lookup after install / Python json.load of the member", "at most 1.0"));
}
