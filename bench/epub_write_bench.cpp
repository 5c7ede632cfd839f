// An EPUB of a seeded 500,000-word manuscript of 2,000 documents (20 parts of
// 10 chapters of 10 documents), from the compile input to the written bytes,
// against pandoc turning our Markdown export of the same book into an EPUB in
// the same run (goal: at most a tenth of pandoc's time). The ratio line is our
// median time over pandoc's.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/export/build_book.hpp"
#include "core/export/epub_write.hpp"
#include "core/export/markdown_writer.hpp"
#include "support/long_book.hpp"
#include "support/program_run.hpp"
#include "support/ratio_reporter.hpp"
#include "support/temp_file.hpp"

namespace {

using vorin::bench::long_book_compile_input;

vorin::CompilePreset epub_preset() {
  vorin::CompilePreset preset;
  preset.format = vorin::CompileFormat::epub;
  preset.font = "Libertinus Serif";
  return preset;
}

void BM_PandocMarkdownToEpub(benchmark::State& state) {
  const vorin::Book book = vorin::build_book(long_book_compile_input(), true, {});
  const std::string markdown_path = vorin::bench::write_temp_file(vorin::md_write_book(book, "images"));
  const std::string epub_path = markdown_path + ".epub";
  for (auto _ : state) state.SetIterationTime(
        vorin::bench::run_program_timed({"pandoc", "-f", "markdown", "-t", "epub", "-o", epub_path, markdown_path}));
  std::remove(markdown_path.c_str());
  std::remove(epub_path.c_str());
}
BENCHMARK(BM_PandocMarkdownToEpub)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// Compile input to the bytes of the file, which are written to disk too.
void BM_CompileToEpub(benchmark::State& state) {
  const vorin::CompileInput& input = long_book_compile_input();
  const vorin::CompilePreset preset = epub_preset();
  const std::string path = vorin::bench::write_temp_file("");
  for (auto _ : state) {
    vorin::Book book = vorin::build_book(input, preset.front_matter, {});
    auto bytes = vorin::epub_write(book, preset, "2026-12-16T18:14:51Z");
    if (!bytes) std::abort();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    std::fwrite(bytes->data(), 1, bytes->size(), file);
    std::fclose(file);
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_CompileToEpub)->UseRealTime()->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return vorin::bench::run_with_ratio(
      argc, argv,
      vorin::bench::RatioReporter("BM_PandocMarkdownToEpub", "BM_CompileToEpub", "EPUB compile / pandoc", "<= 0.1"));
}
