// The DOCX export of a seeded 500,000-word manuscript of 2,000 documents, from
// the compile input to the written file (book building, the DOCX writer and
// the file write), against pandoc turning our Markdown export of the same book
// into a DOCX in the same run (goal: at most a tenth of pandoc's time). The
// ratio line is our median time over pandoc's.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/export/build_book.hpp"
#include "core/export/docx_writer.hpp"
#include "core/export/markdown_writer.hpp"
#include "support/long_book.hpp"
#include "support/program_run.hpp"
#include "support/ratio_reporter.hpp"
#include "support/temp_file.hpp"

namespace {

using vorin::bench::long_book_compile_input;

vorin::CompilePreset docx_preset() {
  vorin::CompilePreset preset;
  preset.format = vorin::CompileFormat::docx;
  preset.font = "Libertinus Serif";
  preset.running_heads = true;
  return preset;
}

void BM_PandocMarkdownToDocx(benchmark::State& state) {
  const vorin::Book book = vorin::build_book(long_book_compile_input(), true, {});
  const std::string markdown_path = vorin::bench::write_temp_file(vorin::md_write_book(book, "images"));
  const std::string docx_path = markdown_path + ".docx";
  for (auto _ : state) state.SetIterationTime(
        vorin::bench::run_program_timed({"pandoc", "-f", "markdown", "-t", "docx", "-o", docx_path, markdown_path}));
  std::remove(markdown_path.c_str());
  std::remove(docx_path.c_str());
}
BENCHMARK(BM_PandocMarkdownToDocx)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_CompileToDocx(benchmark::State& state) {
  const vorin::CompileInput& input = long_book_compile_input();
  const vorin::CompilePreset preset = docx_preset();
  for (auto _ : state) {
    vorin::Book book = vorin::build_book(input, preset.front_matter, {});
    auto bytes = vorin::docx_write(book, preset);
    if (!bytes) std::abort();
    std::remove(vorin::bench::write_temp_file(*bytes).c_str());
  }
}
BENCHMARK(BM_CompileToDocx)->UseRealTime()->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return vorin::bench::run_with_ratio(
      argc, argv,
      vorin::bench::RatioReporter("BM_PandocMarkdownToDocx", "BM_CompileToDocx", "DOCX compile / pandoc", "<= 0.1"));
}
