// The DOCX export of a 500,000-word book of 2,000 documents, from the compile
// input to the written bytes (book building and the DOCX writer), against
// `pandoc -f markdown -t docx` converting our Markdown export of the same book
// in the same run (goal: at most 0.1 of pandoc's time). The ratio line is our
// median time over pandoc's.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/export/build_book.hpp"
#include "core/export/docx_writer.hpp"
#include "core/export/markdown_writer.hpp"
#include "support/manuscript_generator.hpp"
#include "support/ratio_reporter.hpp"
#include "support/temp_file.hpp"
#include "support/timed_run.hpp"

namespace {

constexpr std::size_t kWords = 500'000;
constexpr std::size_t kDocuments = 2'000;
constexpr std::size_t kDocumentsPerChapter = 20;
constexpr uint64_t kSeed = 20240611;

// The generated manuscript cut at paragraph ends into documents of about the
// same length, twenty to a chapter.
const vorin::CompileInput& compile_input() {
  static const vorin::CompileInput input = [] {
    const std::string text = vorin::bench::generate_manuscript(kSeed, kWords);
    vorin::CompileInput out;
    out.project_id = "bench";
    out.title = "The Long Book";
    out.lang = "en";
    out.author = "Ann Writer";
    out.suggestions = vorin::CompileSuggestions::marked;
    out.comments = vorin::CompileComments::keep;
    const std::size_t share = text.size() / kDocuments;
    std::size_t pos = 0;
    for (std::size_t k = 0; k < kDocuments; ++k) {
      std::size_t end = k + 1 == kDocuments ? text.size() : text.find("\n\n", pos + share);
      if (end == std::string::npos) end = text.size();
      const std::string id = "doc" + std::to_string(k);
      out.texts[id] = text.substr(pos, end - pos);
      out.paths[id] = "manuscript/" + id + ".md";
      if (k % kDocumentsPerChapter == 0)
        out.plan.push_back({std::nullopt, {vorin::PlannedChapter{"Chapter " + std::to_string(k / kDocumentsPerChapter + 1), {}}}});
      out.plan.back().chapters.back().doc_ids.push_back(id);
      pos = std::min(end, text.size());
    }
    return out;
  }();
  return input;
}

vorin::CompilePreset docx_preset() {
  vorin::CompilePreset preset;
  preset.format = vorin::CompileFormat::docx;
  preset.font = "Liberation Serif";
  preset.running_heads = true;
  preset.suggestions = vorin::CompileSuggestions::marked;
  preset.comments = vorin::CompileComments::keep;
  return preset;
}

void BM_PandocMarkdownToDocx(benchmark::State& state) {
  const vorin::Book book = vorin::build_book(compile_input(), true, {});
  const std::string path = vorin::bench::write_temp_file(vorin::md_write_book(book, "images"));
  const std::string output = path + ".docx";
  for (auto _ : state) state.SetIterationTime(vorin::bench::timed_run({"pandoc", "-f", "markdown", "-t", "docx", "-o", output, path}));
  std::remove(path.c_str());
  std::remove(output.c_str());
}
BENCHMARK(BM_PandocMarkdownToDocx)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_DocxWrite(benchmark::State& state) {
  const vorin::CompileInput& input = compile_input();
  const vorin::CompilePreset preset = docx_preset();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const vorin::Book book = vorin::build_book(input, true, {});
    auto written = vorin::docx_write(book, preset);
    if (!written) std::abort();
    bytes = written->size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["docx_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DocxWrite)->UseRealTime()->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return vorin::bench::run_with_ratio(
      argc, argv,
      vorin::bench::RatioReporter("BM_PandocMarkdownToDocx", "BM_DocxWrite", "docx_write / pandoc", "<= 0.1"));
}
