// The assistant's project view and the context of a question about the book,
// on a 500,000-word project of 2,000 documents with 300 codex entries, against
// reading every file's bytes (the documents and the entries) in the same run;
// the final line gives the ratio of the medians (goal: within 4).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ai/ai_project_view.hpp"
#include "core/ai/ai_task_plan.hpp"
#include "core/files/disk_fs.hpp"
#include "core/project/open_project.hpp"
#include "support/codex_generator.hpp"
#include "support/project_generator.hpp"
#include "support/ratio_reporter.hpp"

namespace {

using namespace vorin;

constexpr std::size_t kDocuments = 2000;
constexpr std::size_t kWords = 500'000;
constexpr std::size_t kEntries = 300;
constexpr std::uint64_t kSeed = 20251219;
// A large context window: the book does not fit, so the question picks its scenes.
constexpr std::uint32_t kWindow = 200'000;

struct Book {
  std::filesystem::path root;
  std::vector<std::filesystem::path> files;  // every document and entry
  OpenProjectPtr project;
  std::string question;
};

// Each document names three entries at its end, so that every entry is mentioned.
Book& book() {
  static Book made = [] {
    Book b;
    const auto parent = std::filesystem::temp_directory_path() / "vorin-ai-view-bench";
    auto generated = bench::generate_project(parent, kDocuments, kWords, 20, kSeed);
    const auto entries = bench::generate_codex_entries(kEntries);
    bench::write_codex_entries(generated.root, entries);
    for (std::size_t d = 0; d < generated.documents.size(); ++d) {
      const auto path = generated.root / generated.documents[d];
      std::ofstream(path, std::ios::app) << "\n" << entries[d % kEntries].title << " met "
                                         << entries[(d * 7 + 1) % kEntries].title << " and "
                                         << entries[(d * 13 + 2) % kEntries].title << ".\n";
      b.files.push_back(path);
    }
    for (const auto& e : entries) b.files.push_back(generated.root / "codex/characters" / (e.id + ".md"));
    b.root = generated.root;
    auto opened = project_open(generated.root);
    if (!opened.ok()) std::abort();
    b.project = std::move(opened).value();
    b.question = "Where did " + entries[5].title + " first meet " + entries[9].title + "?";
    return b;
  }();
  return made;
}

void BM_ReadEveryFile(benchmark::State& state) {
  const Book& b = book();
  std::string bytes;
  for (auto _ : state) {
    std::size_t total = 0;
    for (const auto& path : b.files) {
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) std::abort();
      bytes.clear();
      char buffer[65536];
      ssize_t n = 0;
      while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
      ::close(fd);
      total += bytes.size();
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_ReadEveryFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProjectViewAndAskContext(benchmark::State& state) {
  Book& b = book();
  DiskFs fs(b.root);
  const SceneMemoryMap none;
  const std::set<std::string, std::less<>> dismissed;
  std::size_t scenes = 0;
  std::size_t labels = 0;
  for (auto _ : state) {
    auto view = build_ai_project_view(*b.project, fs);
    if (!view.ok()) std::abort();
    auto plan = build_task_prompt(view.value(), AiTaskAsk{b.question}, AiPlanInputs{none, none, dismissed, "m", kWindow});
    if (!plan.ok()) std::abort();
    scenes = view.value().scenes.size();
    labels = plan.value().labels.size();
    benchmark::DoNotOptimize(plan);
  }
  state.counters["scenes"] = static_cast<double>(scenes);
  state.counters["scenes_sent"] = static_cast<double>(labels);
}
BENCHMARK(BM_ProjectViewAndAskContext)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two parts apart: the view alone, and the ask plan over a view already built.
void BM_ProjectViewOnly(benchmark::State& state) {
  Book& b = book();
  DiskFs fs(b.root);
  for (auto _ : state) {
    auto view = build_ai_project_view(*b.project, fs);
    if (!view.ok()) std::abort();
    benchmark::DoNotOptimize(view);
  }
}
BENCHMARK(BM_ProjectViewOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AskContextOnly(benchmark::State& state) {
  Book& b = book();
  DiskFs fs(b.root);
  const AiProjectView view = build_ai_project_view(*b.project, fs).value();
  const SceneMemoryMap none;
  const std::set<std::string, std::less<>> dismissed;
  for (auto _ : state) {
    auto plan = build_task_prompt(view, AiTaskAsk{b.question}, AiPlanInputs{none, none, dismissed, "m", kWindow});
    benchmark::DoNotOptimize(plan);
  }
}
BENCHMARK(BM_AskContextOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return vorin::bench::run_with_ratio(
      argc, argv,
      vorin::bench::RatioReporter("BM_ReadEveryFile", "BM_ProjectViewAndAskContext", "view and ask context to reading the files", "within 4"));
}
