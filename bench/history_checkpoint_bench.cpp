// A checkpoint after one changed document, in projects of 200 and 2,000
// documents, against `git add -A && git commit -q` on an identical copy of
// the project in the same run (the same document changed there).
// Warm: the history has read its versions before (caches filled); cold: the
// first checkpoint after the project and its history were opened.
// Also: the first checkpoint a second after opening with the history job running,
// which reads the newest version when it starts (opened_1s_ms).
// Counters: warm_ms, cold_ms, opened_1s_ms, git_ms (medians) and ratio_warm, ratio_cold
// (over git_ms; the goal for warm is at most 1.0).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "core/history/open_history.hpp"
#include "core/history/version_making.hpp"
#include "core/project/open_project.hpp"
#include "support/project_generator.hpp"
#include "support/bare_write.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kSeed = 20241218;

struct Copies {
  vorin::bench::GeneratedProject ours;
  fs::path git_copy;
  fs::path repos;
};

using vorin::bench::median;

template <class F>
double ms_of(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void append_line(const fs::path& file, int round) {
  std::ofstream out(file, std::ios::app);
  out << "A new line of round " << round << ".\n";
}

int shell(const std::string& line) { return std::system(line.c_str()); }

Copies& copies(std::size_t documents) {
  static std::map<std::size_t, Copies> made;
  auto found = made.find(documents);
  if (found != made.end()) return found->second;
  const fs::path base = fs::temp_directory_path() / ("vorin-history-bench-" + std::to_string(documents));
  fs::remove_all(base);
  fs::create_directories(base);
  Copies c;
  c.ours = vorin::bench::generate_project(base / "ours", documents, documents * 250, 20, kSeed);
  c.git_copy = base / "git";
  c.repos = base / "repos";
  fs::create_directories(c.repos);
  fs::copy(c.ours.root, c.git_copy, fs::copy_options::recursive);
  if (shell("cd '" + c.git_copy.string() + "' && git init -q -b main && git add -A && git -c user.name=b " +
            "-c user.email=b@b commit -q -m base") != 0) {
    std::abort();
  }
  return made.emplace(documents, std::move(c)).first->second;
}

vorin::OpenProjectPtr open_with_history(const Copies& c, bool start_job = false) {
  auto opened = vorin::project_open(c.ours.root);
  if (!opened.ok()) std::abort();
  vorin::OpenProjectPtr project = std::move(opened).value();
  vorin::CheckpointTimerConfig options;
  options.repository_folder = c.repos;
  options.env = [](const char*) -> std::optional<std::string> { return std::nullopt; };
  options.start_job = start_job;
  vorin::open_history(project->history, options);
  return project;
}

bool checkpoint_made(vorin::OpenProject& project) {
  auto made = vorin::run_checkpoint(*project.history, vorin::CheckpointReason::Manual);
  return made.ok() && made.value().has_value();
}

void BM_HistoryCheckpointOneChange(benchmark::State& state) {
  const auto documents = static_cast<std::size_t>(state.range(0));
  Copies& c = copies(documents);
  const std::string git = "cd '" + c.git_copy.string() + "' && git add -A && git -c user.name=b -c user.email=b@b commit -q -m x";
  const std::string& changed = c.ours.documents[documents / 2];
  std::vector<double> warm, cold, settled, baseline;
  int round = 0;
  {
    auto project = open_with_history(c);
    checkpoint_made(*project);  // the whole project once
  }
  for (auto _ : state) {
    // Cold: the first checkpoint after opening.
    {
      auto project = open_with_history(c);
      append_line(c.ours.root / changed, ++round);
      project->history->write_counter->fetch_add(1);
      cold.push_back(ms_of([&] {
        if (!checkpoint_made(*project)) state.SkipWithError("no cold checkpoint");
      }));
      // Warm: the same history again.
      for (int i = 0; i < 3; ++i) {
        append_line(c.ours.root / changed, ++round);
        project->history->write_counter->fetch_add(1);
        warm.push_back(ms_of([&] {
          if (!checkpoint_made(*project)) state.SkipWithError("no warm checkpoint");
        }));
      }
    }
    // Opened a second before, with the history job running (it reads the newest version at start).
    {
      auto project = open_with_history(c, true);
      std::this_thread::sleep_for(std::chrono::seconds(1));
      append_line(c.ours.root / changed, ++round);
      project->history->write_counter->fetch_add(1);
      settled.push_back(ms_of([&] {
        if (!checkpoint_made(*project)) state.SkipWithError("no checkpoint after the job's start");
      }));
    }
    for (int i = 0; i < 4; ++i) {
      append_line(c.git_copy / changed, round);
      baseline.push_back(ms_of([&] {
        if (shell(git) != 0) state.SkipWithError("git commit failed");
      }));
    }
  }
  const double git_ms = median(baseline);
  state.counters["warm_ms"] = median(warm);
  state.counters["cold_ms"] = median(cold);
  state.counters["opened_1s_ms"] = median(settled);
  state.counters["git_ms"] = git_ms;
  state.counters["ratio_warm"] = median(warm) / git_ms;
  state.counters["ratio_cold"] = median(cold) / git_ms;
}

}  // namespace

BENCHMARK(BM_HistoryCheckpointOneChange)->Arg(200)->Arg(2000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
