// The story memory's status on a 500,000-word project of 2,000 scenes, every scene with
// a memory and one in ten edited since (its memory made from a slightly different text),
// against b3sum hashing the same scene files in the same run; the final line gives the
// ratio of the medians (goal: within 3). The status takes the assistant's view of the
// project, as the command does, then reads and checks every memory.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ai/ai_project_view.hpp"
#include "core/ai/memory_status.hpp"
#include "core/ai/scene_memory_file.hpp"
#include "core/ai/text_shape.hpp"
#include "core/files/disk_fs.hpp"
#include "core/project/open_project.hpp"
#include "support/program_run.hpp"
#include "support/project_generator.hpp"
#include "support/ratio_reporter.hpp"

namespace {

using namespace vorin;

constexpr std::size_t kDocuments = 2000;
constexpr std::size_t kWords = 500'000;
constexpr std::uint64_t kSeed = 20261219;

struct Book {
  std::filesystem::path root;
  std::vector<std::string> b3sum_args;  // "b3sum", then every scene file
  OpenProjectPtr project;
};

Book& book() {
  static Book made = [] {
    Book b;
    const auto parent = std::filesystem::temp_directory_path() / "vorin-ai-memory-bench";
    auto generated = bench::generate_project(parent, kDocuments, kWords, 20, kSeed);
    b.root = generated.root;
    b.b3sum_args.push_back("b3sum");
    for (const auto& rel : generated.documents) b.b3sum_args.push_back((generated.root / rel).string());
    auto opened = project_open(generated.root);
    if (!opened.ok()) std::abort();
    b.project = std::move(opened).value();
    DiskFs fs(b.root);
    const AiProjectView view = build_ai_project_view(*b.project, fs).value();
    std::filesystem::create_directories(scene_memory_dir(b.root));
    for (std::size_t i = 0; i < view.scenes.size(); ++i) {
      const AiViewScene& scene = view.scenes[i];
      const std::string text = i % 10 == 0 ? scene.text + " One more sentence." : scene.text;
      SceneMemory memory;
      memory.id = scene.id;
      memory.hash = scene_content_hash(scene.title, text);
      memory.model = "model";
      memory.built = "2026-12-19T10:00:00+00:00";
      memory.summary = "What happens in the scene, in a few words.";
      memory.shape = shape_string(text_shape(scene.title, text));
      std::ofstream(scene_memory_path(b.root, scene.id)) << scene_memory_json(memory);
    }
    return b;
  }();
  return made;
}

void BM_B3sumOfTheScenes(benchmark::State& state) {
  const Book& b = book();
  for (auto _ : state) state.SetIterationTime(bench::run_program_timed(b.b3sum_args));
}
BENCHMARK(BM_B3sumOfTheScenes)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_MemoryStatus(benchmark::State& state) {
  Book& b = book();
  DiskFs fs(b.root);
  AiMemoryStatus status;
  for (auto _ : state) {
    auto view = build_ai_project_view(*b.project, fs);
    if (!view.ok()) std::abort();
    status = ai_memory_status_of(fs, b.root, view.value());
    benchmark::DoNotOptimize(status);
  }
  state.counters["scenes"] = status.scenes;
  state.counters["built"] = status.built;
  state.counters["changed"] = status.changed;
  state.counters["stale"] = status.stale;
}
BENCHMARK(BM_MemoryStatus)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return vorin::bench::run_with_ratio(
      argc, argv,
      vorin::bench::RatioReporter("BM_B3sumOfTheScenes", "BM_MemoryStatus", "memory status to b3sum of the scenes",
                                  "within 3"));
}
