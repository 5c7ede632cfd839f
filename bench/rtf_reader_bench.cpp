// read_rtf on a generated 500,000-word RTF document, against `pandoc -f rtf -t
// markdown` on the same file in the same run (goal: at least 20 times faster).
// The ratio line is our median time over pandoc's.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/import/rtf_reader.hpp"
#include "support/manuscript_generator.hpp"
#include "support/temp_file.hpp"
#include "support/timed_program.hpp"
#include "support/ratio_reporter.hpp"

extern char** environ;

namespace {

constexpr std::size_t kWords = 500'000;
// A fixed seed, so each run of the program reads the same text.
constexpr uint64_t kSeed = 20240611;

// The generated manuscript as RTF: one paragraph per line, emphasis as \i,
// strong as \b, non-ASCII characters as \u with a fallback.
const std::string& rtf_document() {
  // Built once at the first call; both benchmarks then use the same bytes.
  static const std::string rtf = [] {
    const std::string text = vorin::bench::generate_manuscript(kSeed, kWords);
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard ";
    // A tenth more than the text, to leave room for control words and escapes without repeated
    // growth.
    out.reserve(text.size() * 11 / 10);
    bool italic = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (c == '\n') {
        out += "\\par\n";
      } else if (c == '*') {
        // Each asterisk flips the state, so "*word*" becomes "\i word\i0 "; the space ends the
        // control word and is not part of the text.
        italic = !italic;
        out += italic ? "\\i " : "\\i0 ";
      } else if (c == '\\' || c == '{' || c == '}') {
        // These three characters are RTF syntax and need a backslash to stand for themselves.
        out += '\\';
        out += static_cast<char>(c);
      } else if (c >= 0x80) {
        char32_t code = 0;
        std::size_t length = (c >= 0xF0) ? 4 : (c >= 0xE0) ? 3 : 2;
        code = c & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
        // Skips the continuation bytes; the loop's own step passes the last one.
        i += length - 1;
        // Characters beyond 16 bits are left out of the document.
        if (code > 0xFFFF) continue;
        // RTF takes the number as a signed 16-bit value, so 65533 is written as -3; the question
        // mark is the fallback for readers without Unicode.
        out += "\\u" + std::to_string(code > 32767 ? static_cast<long>(code) - 65536 : static_cast<long>(code)) + "?";
      } else {
        out += static_cast<char>(c);
      }
    }
    return out + "\\par}";
  }();
  return rtf;
}

double run_pandoc(const std::string& path) {
  return vorin::bench::run_program_seconds({"pandoc", "-f", "rtf", "-t", "markdown", path});
}

void BM_PandocRtfToMarkdown(benchmark::State& state) {
  // Written before the loop, so the time of writing the file is not counted.
  const std::string path = vorin::bench::write_temp_file(rtf_document());
  for (auto _ : state) state.SetIterationTime(run_pandoc(path));
  std::remove(path.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rtf_document().size()));
}
// A single iteration in each of 3 repetitions: pandoc runs three times in all.
BENCHMARK(BM_PandocRtfToMarkdown)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_ReadRtf(benchmark::State& state) {
  const std::string& rtf = rtf_document();
  for (auto _ : state) {
    benchmark::DoNotOptimize(vorin::read_rtf(rtf, {}, vorin::null_picture_sink()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rtf.size()));
}
BENCHMARK(BM_ReadRtf)->UseRealTime()->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The limit 0.05 is 1/20, the goal of 20 times faster put as our time over pandoc's.
  return vorin::bench::run_with_ratio(
      argc, argv,
      vorin::bench::RatioReporter("BM_PandocRtfToMarkdown", "BM_ReadRtf", "read_rtf / pandoc", "<= 0.05"));
}
