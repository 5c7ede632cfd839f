// `search` tool calls of vorin-mcp over a book of 2,000 documents and 500,000
// words, against `rg -c` counting the same word over the same folder, spawned in
// this run: searches after the first (the ratio line; the view and index are
// kept) and the first search of a fresh server (its median beside rg's).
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

bool search_once(benchmark::State& state, vorin::mcp::McpHandler& handler) {
  const nlohmann::json result = handler.call_tool("search", nlohmann::json{{"query", kTerm}});
  if (result["isError"] != false) {
    state.SkipWithError("the search failed");
    return false;
  }
  benchmark::DoNotOptimize(result);
  return true;
}

// Searches after the first: the server keeps its view and index while no file changed.
void BM_McpSearch(benchmark::State& state) {
  vorin::mcp::McpHandler handler(book_project().string(), vorin::mcp::make_read_only_fs());
  // The first calls load the view (again while the files are fresh from the generator).
  for (int warm = 0; warm < 2; ++warm) {
    if (!search_once(state, handler)) return;
  }
  for (auto _ : state) {
    if (!search_once(state, handler)) break;
  }
}

// The first search of a server: the project loaded and indexed inside the call.
void BM_McpFirstSearch(benchmark::State& state) {
  for (auto _ : state) {
    vorin::mcp::McpHandler handler(book_project().string(), vorin::mcp::make_read_only_fs());
    if (!search_once(state, handler)) break;
  }
}

BENCHMARK(BM_RipgrepCount)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_McpSearch)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_McpFirstSearch)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  using vorin::bench::RatioReporter;
  return vorin::bench::run_with_ratio(
      argc, argv, RatioReporter("BM_RipgrepCount", "BM_McpSearch", "search after the first / rg -c", "at most 1.0x"));
}
