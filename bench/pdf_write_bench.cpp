// The PDF of a seeded 500,000-word manuscript (100 chapters) against LibreOffice
// headless laying the same book's text out into a PDF in the same run (its
// start-up, timed on a one-line file, taken off). Counters: pages and
// pages_per_second of our PDF.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "core/export/build_book.hpp"
#include "core/pdf/pdf_write.hpp"
#include "support/manuscript_generator.hpp"
#include "support/ratio_reporter.hpp"
#include "support/temp_file.hpp"
#include "support/program_run.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kChapters = 100;
constexpr std::size_t kWordsPerChapter = 5000;

const vorin::CompileInput& book_input() {
  static const vorin::CompileInput input = [] {
    vorin::CompileInput in;
    in.project_id = "bench";
    in.title = "The Long Book";
    in.author = "A. Writer";
    in.lang = "en";
    for (std::size_t i = 0; i < kChapters; ++i) {
      std::string id = "d" + std::to_string(i);
      in.plan.push_back({std::nullopt, {vorin::PlannedChapter{"Chapter " + std::to_string(i + 1), {id}}}});
      in.texts[id] = vorin::bench::generate_manuscript(i + 1, kWordsPerChapter);
      in.paths[id] = "manuscript/" + id + ".md";
    }
    return in;
  }();
  return input;
}

const vorin::Book& book() {
  static const vorin::Book built = vorin::build_book(book_input(), true, {});
  return built;
}

vorin::CompilePreset preset() {
  vorin::CompilePreset p;
  p.format = vorin::CompileFormat::pdf;
  p.page = vorin::PageSize::a5;
  p.font = "Libertinus Serif";
  p.running_heads = true;
  p.page_numbers = true;
  return p;
}

// The book's text as plain paragraphs, for LibreOffice.
std::string book_text() {
  std::string text = book().title + "\n\n";
  for (const auto& division : book().divisions)
    for (const auto& chapter : division.chapters) {
      text += chapter.title.value_or("") + "\n\n";
      for (const auto& scene : chapter.scenes) text += vorin::plain_text_of_blocks(scene.blocks) + "\n\n";
    }
  return text;
}

double libreoffice_to_pdf(const std::string& text_file, const std::string& out_dir) {
  return vorin::bench::run_program_timed({"soffice", "-env:UserInstallation=file://" + out_dir + "/profile",
                                            "--headless", "--convert-to", "pdf", "--outdir", out_dir, text_file});
}

void BM_LibreOfficeTextToPdf(benchmark::State& state) {
  std::string dir = fs::temp_directory_path() / ("vorin-pdf-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path one = fs::path(dir) / "one.txt";
  fs::path whole = fs::path(dir) / "book.txt";
  FILE* f = std::fopen(one.c_str(), "wb");
  std::fputs("One line.\n", f);
  std::fclose(f);
  std::string text = book_text();
  f = std::fopen(whole.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  libreoffice_to_pdf(one, dir);  // the profile is made on the first start
  for (auto _ : state) {
    double start_up = libreoffice_to_pdf(one, dir);
    double all = libreoffice_to_pdf(whole, dir);
    state.SetIterationTime(std::max(all - start_up, 1e-6));
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_LibreOfficeTextToPdf)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_PdfWrite(benchmark::State& state) {
  const vorin::FontStore* fonts = *vorin::shared_font_store();
  uint32_t pages = 0;
  for (auto _ : state) {
    auto out = vorin::pdf_write(book(), preset(), *fonts);
    if (!out) std::abort();
    pages = out->pages;
    benchmark::DoNotOptimize(out->bytes.data());
  }
  state.counters["pages"] = pages;
  state.counters["pages_per_second"] = benchmark::Counter(pages * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PdfWrite)->UseRealTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  book();
  return vorin::bench::run_with_ratio(argc, argv,
                                      vorin::bench::RatioReporter("BM_LibreOfficeTextToPdf", "BM_PdfWrite",
                                                                  "pdf_write / LibreOffice", "<= 0.25"));
}
