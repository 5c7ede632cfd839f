// Reading a book's documents: front matter parsed and body split for 2,000
// documents (500,000 words), against reading the same files' bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/project/document.hpp"
#include "support/document_generator.hpp"

namespace {

namespace fs = std::filesystem;

const std::vector<fs::path>& book_files() {
  static const std::vector<fs::path> files = [] {
    fs::path dir = fs::temp_directory_path() / "vorin-front-matter-bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<fs::path> paths;
    auto docs = vorin::bench::generate_documents(2000, 500000, 42);
    for (std::size_t i = 0; i < docs.size(); ++i) {
      paths.push_back(dir / ("doc" + std::to_string(i) + ".md"));
      std::ofstream(paths.back(), std::ios::binary) << docs[i];
    }
    return paths;
  }();
  return files;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Baseline: the bytes of every file.
void BM_ReadBytes(benchmark::State& state) {
  const auto& files = book_files();
  for (auto _ : state) {
    std::size_t total = 0;
    for (const auto& f : files) total += read_file(f).size();
    benchmark::DoNotOptimize(total);
  }
}

// Read every file, parse its front matter and split off its body.
void BM_ReadAndParse(benchmark::State& state) {
  const auto& files = book_files();
  for (auto _ : state) {
    std::size_t total = 0;
    for (const auto& f : files) {
      std::string text = read_file(f);
      auto doc = vorin::parse_document(text);
      if (!doc.ok()) {
        state.SkipWithError("a document did not read");
        return;
      }
      total += doc.value().split.body.size();
    }
    benchmark::DoNotOptimize(total);
  }
}

BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndParse)->Unit(benchmark::kMillisecond);

// Prints the ratio of the two, both measured in this run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.benchmark_name() == "BM_ReadBytes") base_ = run.GetAdjustedRealTime();
      if (run.benchmark_name() == "BM_ReadAndParse") parse_ = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (base_ > 0 && parse_ > 0) {
      std::ostringstream line;
      line << "ratio read+parse / read bytes: " << parse_ / base_ << " (goal: within 2x)\n";
      GetOutputStream() << line.str();
    }
  }

 private:
  double base_ = 0, parse_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
