// The PDF of a seeded 500,000-word manuscript (100 chapters) against LibreOffice
// headless converting our DOCX of the same book into a PDF in the same run (its
// start-up, timed on a one-page DOCX, taken off). Counters: pages and
// pages_per_second of our PDF.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/export/build_book.hpp"
#include "core/export/docx_writer.hpp"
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

// A book of one short chapter, for timing LibreOffice's start-up.
vorin::Book one_page_book() {
  vorin::CompileInput in;
  in.project_id = "bench-one";
  in.title = "One Page";
  in.author = "A. Writer";
  in.lang = "en";
  in.plan.push_back({std::nullopt, {vorin::PlannedChapter{"Chapter 1", {"d0"}}}});
  in.texts["d0"] = "One short paragraph.\n";
  in.paths["d0"] = "manuscript/d0.md";
  return vorin::build_book(in, true, {});
}

vorin::CompilePreset docx_preset() {
  vorin::CompilePreset p = preset();
  p.format = vorin::CompileFormat::docx;
  return p;
}

// Our DOCX of the book, written as NAME.docx in the folder.
fs::path write_docx(const vorin::Book& of, const fs::path& dir, const std::string& name) {
  auto bytes = vorin::docx_write(of, docx_preset());
  if (!bytes) std::abort();
  fs::path path = dir / (name + ".docx");
  fs::rename(vorin::bench::write_temp_file(*bytes), path);
  return path;
}

double libreoffice_to_pdf(const fs::path& docx_file, const std::string& out_dir) {
  return vorin::bench::run_program_timed({"soffice", "-env:UserInstallation=file://" + out_dir + "/profile",
                                            "--headless", "--convert-to", "pdf", "--outdir", out_dir, docx_file.string()});
}

void BM_LibreOfficeDocxToPdf(benchmark::State& state) {
  std::string dir = fs::temp_directory_path() / ("vorin-pdf-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path one = write_docx(one_page_book(), dir, "one");
  const fs::path whole = write_docx(book(), dir, "book");
  libreoffice_to_pdf(one, dir);  // the profile is made on the first start
  for (auto _ : state) {
    double start_up = libreoffice_to_pdf(one, dir);
    double all = libreoffice_to_pdf(whole, dir);
    state.SetIterationTime(std::max(all - start_up, 1e-6));
  }
  // LibreOffice answers 0 even when it could not read a file: a PDF must be there.
  if (!fs::exists(fs::path(dir) / "book.pdf") || !fs::exists(fs::path(dir) / "one.pdf")) std::abort();
  fs::remove_all(dir);
}
BENCHMARK(BM_LibreOfficeDocxToPdf)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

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
                                      vorin::bench::RatioReporter("BM_LibreOfficeDocxToPdf", "BM_PdfWrite",
                                                                  "pdf_write / LibreOffice", "<= 0.25"));
}
