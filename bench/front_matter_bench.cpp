// Reading a book's documents: front matter parsed and body split for 2,000
// documents (500,000 words), against reading the same files' bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/documents/document.hpp"
#include "support/ratio_reporter.hpp"
#include "support/document_generator.hpp"

namespace {

namespace fs = std::filesystem;

// Times two passes over one set of generated files: the first sums file sizes, the second also
// parses each file and sums body sizes, and main hands both names to a ratio reporter. The first
// call here writes the files and later calls return the same list. Both benchmarks call it before
// their timed loop, so generation is never measured.
const std::vector<fs::path>& book_files() {
  static const std::vector<fs::path> files = [] {
    fs::path dir = fs::temp_directory_path() / "vorin-front-matter-bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<fs::path> paths;
    auto docs = vorin::bench::generate_documents(2000, 500000, 42);
    for (std::size_t i = 0; i < docs.size(); ++i) {
      paths.push_back(dir / ("doc" + std::to_string(i) + ".md"));
      // The temporary stream closes at the end of this statement, so each file is flushed before a
      // benchmark reads it.
      std::ofstream(paths.back(), std::ios::binary) << docs[i];
    }
    return paths;
  }();
  return files;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Whitespace and line ends are kept as stored; a file that cannot be opened gives an empty
  // string, not an error.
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
      auto doc = vorin::read_document(text);
      if (!doc.ok()) {
        state.SkipWithError("a document did not read");
        // SkipWithError does not leave the loop by itself, and value() below needs a document that
        // was read.
        return;
      }
      total += doc.value().split.body.size();
    }
    benchmark::DoNotOptimize(total);
  }
}

BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  using vorin::bench::RatioReporter;
  // These strings must match the function names registered above, so rename them together.
  return vorin::bench::run_with_ratio(
      argc, argv, RatioReporter("BM_ReadBytes", "BM_ReadAndParse", "read+parse / read bytes", "within 2x"));
}
