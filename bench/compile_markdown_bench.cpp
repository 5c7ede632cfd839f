// A Markdown compile of the seeded 500,000-word, 2,000-document manuscript (from
// the compile input to the written file: building the book, writing it, the
// temporary file and its rename), against `pandoc -f markdown -t markdown` over our
// own Markdown export of the same book in the same run. Also the locked phase (the
// plan and the copies taken under the project lock) at 200 and 2,000 documents.
// The ratio line is our median time over pandoc's.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "core/export/compile_config.hpp"
#include "core/export/compile_execute.hpp"
#include "core/export/compile_output_write.hpp"
#include "core/files/disk_fs.hpp"
#include "core/project/open_project.hpp"
#include "support/program_run.hpp"
#include "support/project_generator.hpp"
#include "support/ratio_reporter.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kSeed = 20251218;

struct Setup {
  vorin::OpenProjectPtr project;
  vorin::CompileInput input;
  fs::path out;
};

const vorin::CompilePreset& md_preset() {
  static const vorin::CompilePreset preset = vorin::compile_default_preset(vorin::CompileFormat::md);
  return preset;
}

Setup& setup_of(std::size_t documents) {
  // Kept to the end of the process: closing the projects among the static
  // destructors would meet the file layer's own statics already gone.
  static auto& made = *new std::map<std::size_t, Setup>;
  if (auto found = made.find(documents); found != made.end()) return found->second;
  const fs::path base = fs::temp_directory_path() / ("vorin-compile-bench-" + std::to_string(documents));
  fs::remove_all(base);
  fs::create_directories(base);
  auto generated = vorin::bench::generate_project(base / "book", documents, documents * 250, 20, kSeed);
  auto opened = vorin::project_open(generated.root);
  if (!opened.ok()) std::abort();
  Setup& s = made[documents];
  s.project = std::move(opened).value();
  auto input = vorin::compile_execute(*s.project, md_preset());
  if (!input.ok()) std::abort();
  s.input = std::move(input).value();
  s.out = base / "book.md";
  return s;
}

void BM_PandocMarkdown(benchmark::State& state) {
  Setup& s = setup_of(2000);
  vorin::DiskFs disk;
  if (!vorin::compile_output_write(s.input, md_preset(), s.out, disk, 1, {}).ok()) std::abort();
  for (auto _ : state) state.SetIterationTime(vorin::bench::run_program_timed({"pandoc", "-f", "markdown", "-t", "markdown", s.out.string()}));
}
BENCHMARK(BM_PandocMarkdown)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_CompileMarkdown(benchmark::State& state) {
  Setup& s = setup_of(2000);
  vorin::DiskFs disk;
  for (auto _ : state) {
    auto result = vorin::compile_output_write(s.input, md_preset(), s.out, disk, 1, {});
    if (!result.ok()) std::abort();
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_CompileMarkdown)->UseRealTime()->Repetitions(3)->Unit(benchmark::kMillisecond);

// The time the project lock is held for a compile, at two sizes of the book.
void BM_CompileLockedPhase(benchmark::State& state) {
  Setup& s = setup_of(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto input = vorin::compile_execute(*s.project, md_preset());
    if (!input.ok()) std::abort();
    benchmark::DoNotOptimize(input);
  }
}
BENCHMARK(BM_CompileLockedPhase)->Arg(200)->Arg(2000)->UseRealTime()->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return vorin::bench::run_with_ratio(
      argc, argv,
      vorin::bench::RatioReporter("BM_PandocMarkdown", "BM_CompileMarkdown", "markdown compile / pandoc", "<= 0.1"));
}
