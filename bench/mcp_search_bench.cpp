// `search` tool calls of vorin-mcp over a book of 2,000 documents (500,000 words)
// and one ten times its size, against `rg -c` counting the same word over the
// same folder, spawned in this run.
// Counters, per size: median_ms, rg_ms and ratio_to_rg (median over median) for
// searches after the first (the view and index are kept) and for the first search
// of a fresh server in this process; for the program as a client runs it (spawn,
// initialize, one search) the same, and its resident size after that search once
// the index it builds behind it is done.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "mcp/mcp_handler.hpp"
#include "mcp/read_only_fs.hpp"
#include "support/bare_write.hpp"
#include "support/document_generator.hpp"
#include "support/program_run.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vorin::bench::median;

constexpr const char* kTerm = "bells";
constexpr std::size_t kBaseDocuments = 2000;
constexpr std::size_t kBaseWords = 500'000;
constexpr std::size_t kScenesPerChapter = 100;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A project of chapter folders of 100 scenes each.
const fs::path& book_project(std::size_t documents) {
  static std::map<std::size_t, fs::path> roots;
  if (const auto found = roots.find(documents); found != roots.end()) return found->second;
  fs::path dir = fs::temp_directory_path() / ("vorin-mcp-search-bench-" + std::to_string(documents));
  fs::remove_all(dir);
  fs::create_directories(dir / "manuscript");
  std::ofstream(dir / "vorin.yaml") << "format: 1\nid: bench001\ntitle: Bench\n";
  const auto docs = vorin::bench::generate_documents(documents, kBaseWords * documents / kBaseDocuments, 42);
  for (std::size_t i = 0; i < docs.size(); ++i) {
    const std::size_t chapter_number = i / kScenesPerChapter;
    const fs::path chapter = dir / "manuscript" / ("chapter-" + std::to_string(chapter_number));
    if (i % kScenesPerChapter == 0) {
      fs::create_directories(chapter);
      std::ofstream(chapter / "_folder.yaml") << "id: c" << chapter_number << "\ntitle: Chapter " << chapter_number
                                              << "\n";
    }
    std::ofstream(chapter / ("scene-" + std::to_string(i) + ".md"), std::ios::binary) << docs[i];
  }
  return roots[documents] = dir;
}

// The baseline: the median of `rg -c` over the project, measured once per size.
double ripgrep_seconds(std::size_t documents) {
  static std::map<std::size_t, double> measured;
  if (const auto found = measured.find(documents); found != measured.end()) return found->second;
  const std::string folder = book_project(documents).string();
  vorin::bench::run_program_timed({"rg", "-c", kTerm, folder});  // warms the page cache
  std::vector<double> times;
  for (int round = 0; round < 9; ++round) times.push_back(vorin::bench::run_program_timed({"rg", "-c", kTerm, folder}));
  return measured[documents] = median(times);
}

void report(benchmark::State& state, const std::vector<double>& times) {
  const double rg = ripgrep_seconds(static_cast<std::size_t>(state.range(0)));
  state.counters["median_ms"] = median(times) * 1e3;
  state.counters["rg_ms"] = rg * 1e3;
  state.counters["ratio_to_rg"] = median(times) / rg;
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
  const fs::path& root = book_project(static_cast<std::size_t>(state.range(0)));
  vorin::mcp::McpHandler handler(root.string(), vorin::mcp::make_read_only_fs());
  // The files are settled, as in a project under way (files fresh from the generator
  // are read again on every call), the first call loads the view, and the client
  // reads its answer while the index is built behind it.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  if (!search_once(state, handler)) return;
  std::this_thread::sleep_for(std::chrono::seconds(1));
  if (!search_once(state, handler)) return;
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!search_once(state, handler)) return;
    times.push_back(seconds_since(start));
  }
  report(state, times);
}

// The first search of a server made in this process, as a client calls it: the
// initialize answer, then the search at once.
void BM_McpFirstSearch(benchmark::State& state) {
  const fs::path& root = book_project(static_cast<std::size_t>(state.range(0)));
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = Clock::now();
    vorin::mcp::McpHandler handler(root.string(), vorin::mcp::make_read_only_fs());
    benchmark::DoNotOptimize(handler.server_info());
    if (!search_once(state, handler)) return;
    times.push_back(seconds_since(start));
  }
  report(state, times);
}

fs::path mcp_program() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "vorin-mcp"; }

// A number of the process's status ("VmRSS", "Threads"); 0 when it is not there.
double status_value(pid_t pid, const std::string& key) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1));
  }
  return 0;
}

// The resident size once the process is down to one thread again (the index it
// builds after answering is done), waiting at most ten seconds.
double settled_resident_mib(pid_t pid) {
  for (int wait = 0; wait < 2000 && status_value(pid, "Threads") > 1; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status_value(pid, "VmRSS") / 1024.0;  // kB
}

// One run of the program: spawned, initialized, one search answered; its wall
// time to that answer and its resident size once its index is built. None when it fails.
std::optional<std::pair<double, double>> spawned_first_search(const fs::path& root) {
  int to_child[2], from_child[2];
  if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string program = mcp_program().string();
  const std::string folder = root.string();
  std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()), nullptr};
  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(to_child[0]);
  close(from_child[1]);
  if (spawned != 0) {
    close(to_child[1]);
    close(from_child[0]);
    return std::nullopt;
  }
  const std::string requests =
      R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"bench","version":"1"}}})"
      "\n"
      R"({"jsonrpc":"2.0","method":"notifications/initialized"})"
      "\n"
      R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"search","arguments":{"query":")" +
      std::string(kTerm) + R"("}}})" + "\n";
  bool ok = write(to_child[1], requests.data(), requests.size()) == static_cast<ssize_t>(requests.size());
  // Two answer lines: initialize's, then the search's.
  int lines = 0;
  std::string answers;
  char buffer[65536];
  while (ok && lines < 2) {
    const ssize_t got = read(from_child[0], buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t i = 0; i < got; ++i) lines += buffer[i] == '\n';
    answers.append(buffer, static_cast<std::size_t>(got));
  }
  const double seconds = seconds_since(start);
  ok = ok && lines == 2 && answers.find(R"("isError":false)") != std::string::npos;
  const double resident = settled_resident_mib(pid);
  close(to_child[1]);
  close(from_child[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!ok) return std::nullopt;
  return std::make_pair(seconds, resident);
}

// The program as a client runs it: spawn, initialize and one search.
void BM_McpProgramFirstSearch(benchmark::State& state) {
  const fs::path& root = book_project(static_cast<std::size_t>(state.range(0)));
  std::vector<double> times, resident;
  for (auto _ : state) {
    const auto run = spawned_first_search(root);
    if (!run) {
      state.SkipWithError("vorin-mcp did not answer the search");
      return;
    }
    times.push_back(run->first);
    resident.push_back(run->second);
  }
  report(state, times);
  state.counters["rss_after_search_mib"] = median(resident);
}

void sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(kBaseDocuments)->Arg(kBaseDocuments * 10)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_McpSearch)->Apply(sizes)->Iterations(15);
BENCHMARK(BM_McpFirstSearch)->Apply(sizes)->Iterations(7);
BENCHMARK(BM_McpProgramFirstSearch)->Apply(sizes)->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
