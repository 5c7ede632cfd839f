// One `search` tool call of vorin-mcp over a book of 2,000 documents and
// 500,000 words (the project is loaded afresh inside the call), against
// `rg -c` counting the same word over the same folder, spawned in this run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "mcp/mcp_handler.hpp"
#include "mcp/read_only_fs.hpp"
#include "support/ratio_reporter.hpp"
#include "support/ripgrep_run.hpp"
#include "support/document_generator.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTerm = "bells";

// A project: 20 chapter folders of 100 scenes each.
const fs::path& book_project() {
  static const fs::path root = [] {
    fs::path dir = fs::temp_directory_path() / "vorin-mcp-search-bench";
    fs::remove_all(dir);
    fs::create_directories(dir / "manuscript");
    std::ofstream(dir / "vorin.yaml") << "format: 1\nid: bench001\ntitle: Bench\n";
    const auto docs = vorin::bench::generate_documents(2000, 500000, 42);
    for (std::size_t i = 0; i < docs.size(); ++i) {
      const fs::path chapter = dir / "manuscript" / ("chapter-" + std::to_string(i / 100));
      if (i % 100 == 0) {
        fs::create_directories(chapter);
        std::ofstream(chapter / "_folder.yaml") << "id: c" << i / 100 << "\ntitle: Chapter " << i / 100 << "\n";
      }
      std::ofstream(chapter / ("scene-" + std::to_string(i) + ".md"), std::ios::binary) << docs[i];
    }
    return dir;
  }();
  return root;
}

// Baseline: ripgrep counting the word in every file of the project.
void BM_RipgrepCount(benchmark::State& state) {
  vorin::bench::run_ripgrep(state, {"-c", kTerm}, book_project().string());
}

void BM_McpSearch(benchmark::State& state) {
  vorin::mcp::McpHandler handler(book_project().string(), vorin::mcp::make_read_only_fs());
  const nlohmann::json arguments = {{"query", kTerm}};
  for (auto _ : state) {
    const nlohmann::json result = handler.call_tool("search", arguments);
    if (result["isError"] != false) {
      state.SkipWithError("the search failed");
      break;
    }
    benchmark::DoNotOptimize(result);
  }
}

BENCHMARK(BM_RipgrepCount)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_McpSearch)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  using vorin::bench::RatioReporter;
  return vorin::bench::run_with_ratio(
      argc, argv, RatioReporter("BM_RipgrepCount", "BM_McpSearch", "search / rg -c", "within 3x"));
}
