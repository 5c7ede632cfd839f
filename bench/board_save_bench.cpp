// Reading a board of 10,000 cards and 10,000 connections and saving it back
// (board_read, then board_save with its revision, both through the command
// dispatcher) in open projects of 200 and of 2,000 documents, against `jq -c .`
// over the same file followed by the same atomic write, in the same run.
// Counters: median_ms, ratio_to_jq (median over the baseline's median).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "commands/framework/app_state.hpp"
#include "commands/framework/command_areas.hpp"
#include "commands/framework/dispatcher.hpp"
#include "core/boards/board_file.hpp"
#include "core/project/open_project.hpp"
#include "support/bare_write.hpp"
#include "support/command_call.hpp"
#include "support/project_generator.hpp"

namespace {

using vorin::bench::median;
using json = nlohmann::json;

constexpr std::uint64_t kSeed = 20241218;
constexpr int kCards = 10000;

std::string big_board() {
  std::vector<vorin::BoardNode> nodes;
  std::vector<vorin::BoardEdge> edges;
  for (int i = 0; i < kCards; ++i) {
    vorin::BoardNode n;
    n.id = "n" + std::to_string(i);
    n.type = i % 4 == 0 ? vorin::BoardNodeKind::group : vorin::BoardNodeKind::text;
    // A grid of 100 columns, with 20 units between neighbours: card 257 stands in column 57 of row
    // 2, at x 14820 and y 280.
    n.x.value = (i % 100) * 260;
    n.y.value = (i / 100) * 140;
    n.width.value = 240;
    n.height.value = 120;
    n.text = "Card " + std::to_string(i) + ": who knows what, and since when";
    nodes.push_back(std::move(n));
    vorin::BoardEdge e;
    e.id = "e" + std::to_string(i);
    e.from_node = "n" + std::to_string(i);
    // 7919 shares no factor with 10,000, so each card is the target of exactly one edge, scattered
    // over the board: card 2 leads to card 5838. Cards 0 and 5000 lead to themselves.
    e.to_node = "n" + std::to_string((i * 7919) % kCards);
    e.label = "knows";
    e.vorin_kind = vorin::BoardEdgeKind::secret;
    edges.push_back(std::move(e));
  }
  return vorin::write_board_file(nodes, edges);
}

struct Fixture {
  std::shared_ptr<vorin::AppState> app = std::make_shared<vorin::AppState>();
  std::unique_ptr<vorin::Dispatcher> dispatcher;
  std::filesystem::path file;
  std::string bytes;
};

// Builds the project of a given size on first use and keeps it for the process. A std::map never
// moves its elements, so the references handed out stay good when another size is added.
Fixture& fixture(std::size_t documents) {
  static std::map<std::size_t, Fixture> made;
  auto [it, fresh] = made.try_emplace(documents);
  if (!fresh) return it->second;
  const auto folder = std::filesystem::temp_directory_path() / ("vorin-board-bench-" + std::to_string(documents));
  // 250 words for each document at both sizes: 50,000 words for 200 documents, 500,000 for 2,000.
  auto generated = vorin::bench::generate_project(folder, documents, documents * 250, 20, kSeed);
  Fixture& f = it->second;
  f.bytes = big_board();
  std::filesystem::create_directories(generated.root / "codex/boards");
  f.file = generated.root / "codex/boards/Web.canvas";
  // The board is on disk before the project opens.
  vorin::bench::bare_atomic_write(f.file, f.bytes);
  auto opened = vorin::project_open(generated.root);
  if (!opened.ok()) std::abort();
  f.app->lock_project_slot().project() = std::shared_ptr<vorin::OpenProject>(std::move(opened).value());
  f.dispatcher = std::make_unique<vorin::Dispatcher>(f.app, vorin::app_command_table());
  return f;
}

using vorin::bench::call_command;

// `jq -c .` over the file, then the same atomic write of what it read.
double time_jq_and_write(const std::filesystem::path& file, const std::string& bytes) {
  // The clock starts before the command, so the start of the shell and of jq counts as part of the
  // baseline.
  const auto start = std::chrono::steady_clock::now();
  const std::string command = "jq -c . '" + file.string() + "' > /dev/null";
  if (std::system(command.c_str()) != 0) std::abort();
  // Written beside the board under another name, so the board's own file is left alone. The bytes
  // are those the caller passes; jq's output is thrown away.
  vorin::bench::bare_atomic_write(file.parent_path() / "bench-baseline.canvas", bytes);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_BoardReadThenSave(benchmark::State& state) {
  Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
  std::vector<double> times, baseline;
  for (auto _ : state) {
    // One baseline run goes before each timed command pair, so both medians sample the same
    // stretch of time. It lies outside the span measured below, though the library's own iteration
    // time includes it.
    baseline.push_back(time_jq_and_write(f.file, f.bytes));
    const auto start = std::chrono::steady_clock::now();
    auto [read_ok, read] = call_command(*f.dispatcher, "board_read", {{"id", "Web"}});
    if (!read_ok) {
      state.SkipWithError("the board was not read");
      return;
    }
    // Parsing the reply and building the next request count in the time too. The arrays are moved
    // out of the reply rather than copied, and the revision sent back is the one just read, so
    // each round follows on from the save before it.
    json data = json::parse(read);
    auto [saved_ok, saved] = call_command(*f.dispatcher, "board_save",
                                  {{"id", "Web"},
                                   {"nodes", std::move(data["nodes"])},
                                   {"edges", std::move(data["edges"])},
                                   {"expectedRev", data["info"]["rev"]}});
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!saved_ok) {
      state.SkipWithError("the board was not saved");
      return;
    }
  }
  state.counters["median_ms"] = median(times) * 1e3;
  // Median over median, so a single slow round barely shows: 60 ms against 40 ms gives 1.5.
  state.counters["ratio_to_jq"] = median(times) / median(baseline);
}
BENCHMARK(BM_BoardReadThenSave)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
