// A checkpoint after one changed document, in projects of 200 and 2,000
// documents, against `git add -A && git commit -q` on an identical copy of
// the project in the same run (the same document changed there).
// Warm: the history has read its versions before (caches filled); cold: the
// first checkpoint after the project and its history were opened.
// Also: the first checkpoint a second after opening with the history job running,
// which reads the newest version when it starts (opened_1s_ms).
// Counters: warm_ms, cold_ms, opened_1s_ms, git_ms (medians) and ratio_warm, ratio_cold
// (over git_ms; the goal for warm is at most 1.0).
//
// BM_CheckpointWhereTheFolderLies, at 2,000 and 10,000 documents (and 20,000 with
// VORIN_BENCH_LARGE=1): the checkpoint
// after one changed document in place, in a folder copied with `cp -a` (after
// the copy's first checkpoint, which reads every file once, as git's first
// commit there does) and after 200 more versions, each against the real git on
// its own copy treated alike (ratio_in_place, ratio_copied, ratio_200_versions;
// goal at most 1.0; first_after_copy_ms beside git_first_after_copy_ms).
// BM_SaveWhileACheckpointRuns: a document save sent a few milliseconds after
// a checkpoint began, against the same save alone (ratio_save; goal at most 2.0).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include "core/editing/doc_operations.hpp"
#include "core/history/open_history.hpp"
#include "core/history/version_making.hpp"
#include "core/project/open_project.hpp"
#include "support/project_generator.hpp"
#include "support/bare_write.hpp"
#include "support/history_book.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kSeed = 20241218;

using Copies = vorin::bench::HistoryBook;

using vorin::bench::median;

using vorin::bench::ms_of;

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
  return made.emplace(documents, vorin::bench::make_history_book(base, documents, kSeed)).first->second;
}

vorin::OpenProjectPtr open_with_history(const Copies& c, bool start_job = false) {
  return vorin::bench::open_with_history(c.ours.root, c.repos, start_job);
}

bool checkpoint_made(vorin::OpenProject& project) {
  auto made = vorin::history_checkpoint(*project.history, vorin::CheckpointReason::Manual);
  return made.ok() && made.value().has_value();
}

void BM_HistoryCheckpointOneChange(benchmark::State& state) {
  const auto documents = static_cast<std::size_t>(state.range(0));
  Copies& c = copies(documents);
  const std::string git = "cd '" + c.git.string() + "' && git add -A && git -c user.name=b -c user.email=b@b commit -q -m x";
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
      append_line(c.git / changed, round);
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

// Our project and git's copy of it, each copied with `cp -a` into a new folder.
struct Folders {
  fs::path ours;
  fs::path git;
};

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string git_commit_line(const fs::path& folder) {
  return "cd " + quoted(folder) + " && git add -A && git -c user.name=b -c user.email=b@b commit -q -m x";
}

vorin::OpenProjectPtr open_folder(const fs::path& root, const fs::path& repos) {
  return vorin::bench::open_with_history(root, repos);
}

// One changed document, then our checkpoint: its time.
double our_checkpoint_ms(benchmark::State& state, vorin::OpenProject& project, const fs::path& file, int round) {
  append_line(file, round);
  project.history->write_counter->fetch_add(1);
  return ms_of([&] {
    if (!checkpoint_made(project)) state.SkipWithError("no checkpoint");
  });
}

double git_commit_ms(benchmark::State& state, const fs::path& folder, const fs::path& file, int round) {
  append_line(file, round);
  const std::string line = git_commit_line(folder);
  return ms_of([&] {
    if (shell(line) != 0) state.SkipWithError("git commit failed");
  });
}

void BM_CheckpointWhereTheFolderLies(benchmark::State& state) {
  const auto documents = static_cast<std::size_t>(state.range(0));
  Copies& c = copies(documents);
  const std::string& changed = c.ours.documents[documents / 3];
  constexpr int kRounds = 5;
  constexpr int kVersions = 200;
  int round = 0;
  {
    auto project = open_with_history(c);
    checkpoint_made(*project);  // the whole project once
  }
  std::vector<double> in_place, git_in_place, copied, git_copied, first_copy, git_first_copy, aged, git_aged;
  for (auto _ : state) {
    const fs::path base = c.ours.root.parent_path();
    const Folders copy{base / "ours-copied", base / "git-copied"};
    fs::remove_all(copy.ours);
    fs::remove_all(copy.git);
    // A B pairs, one round each in turn.
    {
      auto project = open_with_history(c);
      (void)our_checkpoint_ms(state, *project, c.ours.root / changed, ++round);
      (void)git_commit_ms(state, c.git, c.git / changed, round);
      for (int i = 0; i < kRounds; ++i) {
        in_place.push_back(our_checkpoint_ms(state, *project, c.ours.root / changed, ++round));
        git_in_place.push_back(git_commit_ms(state, c.git, c.git / changed, round));
      }
    }
    if (shell("cp -a " + quoted(c.ours.root) + " " + quoted(copy.ours) + " && cp -a " + quoted(c.git) + " " +
              quoted(copy.git)) != 0) {
      state.SkipWithError("cp -a failed");
      break;
    }
    {
      auto project = open_folder(copy.ours, c.repos);
      first_copy.push_back(our_checkpoint_ms(state, *project, copy.ours / changed, ++round));
      git_first_copy.push_back(git_commit_ms(state, copy.git, copy.git / changed, round));
      for (int i = 0; i < kRounds; ++i) {
        copied.push_back(our_checkpoint_ms(state, *project, copy.ours / changed, ++round));
        git_copied.push_back(git_commit_ms(state, copy.git, copy.git / changed, round));
      }
      // Two hundred versions more (in the copy, which is where they now pile up).
      for (int i = 0; i < kVersions; ++i) {
        const fs::path file = copy.ours / c.ours.documents[(documents / 7 + i * 13) % documents];
        (void)our_checkpoint_ms(state, *project, file, ++round);
        (void)git_commit_ms(state, copy.git, copy.git / c.ours.documents[(documents / 7 + i * 13) % documents], round);
      }
      for (int i = 0; i < kRounds; ++i) {
        aged.push_back(our_checkpoint_ms(state, *project, copy.ours / changed, ++round));
        git_aged.push_back(git_commit_ms(state, copy.git, copy.git / changed, round));
      }
    }
    fs::remove_all(copy.ours);
    fs::remove_all(copy.git);
  }
  state.counters["in_place_ms"] = median(in_place);
  state.counters["git_in_place_ms"] = median(git_in_place);
  state.counters["ratio_in_place"] = median(in_place) / median(git_in_place);
  state.counters["first_after_copy_ms"] = median(first_copy);
  state.counters["git_first_after_copy_ms"] = median(git_first_copy);
  state.counters["copied_ms"] = median(copied);
  state.counters["git_copied_ms"] = median(git_copied);
  state.counters["ratio_copied"] = median(copied) / median(git_copied);
  state.counters["after_200_ms"] = median(aged);
  state.counters["git_after_200_ms"] = median(git_aged);
  state.counters["ratio_200_versions"] = median(aged) / median(git_aged);
}

// The id of the project's document at `path`.
std::string doc_id_at(vorin::OpenProject& project, const std::string& path) {
  vorin::ProjectGuard guard = vorin::project_lock(project);
  for (const auto& [id, node] : guard->store.nodes) {
    if (node.path == path) return id;
  }
  std::abort();
}

void BM_SaveWhileACheckpointRuns(benchmark::State& state) {
  const auto documents = static_cast<std::size_t>(state.range(0));
  Copies& c = copies(documents);
  auto project = open_with_history(c);
  checkpoint_made(*project);
  const std::string saved_path = c.ours.documents[documents / 5];
  const std::string id = doc_id_at(*project, saved_path);
  const fs::path changed = c.ours.root / c.ours.documents[documents / 2];
  int round = 0;
  auto save = [&]() {
    auto read = vorin::doc_read(*project, id);
    if (!read.ok()) std::abort();
    const std::string body = read->body + "Saved in round " + std::to_string(++round) + ".\n";
    return ms_of([&] {
      auto written = vorin::doc_write(*project, id, body, read->hash);
      if (!written.ok() || !std::holds_alternative<vorin::WriteWritten>(written.value())) state.SkipWithError("no save");
    });
  };
  std::vector<double> alone, during, checkpoints;
  int overlapped = 0;
  // One save's flush varies by half its time from the next on a shared disk:
  // the medians take enough of them to hold still from one run to the next.
  constexpr int kSaves = 20;
  for (auto _ : state) {
    for (int i = 0; i < kSaves; ++i) {
      alone.push_back(save());
      append_line(changed, ++round);
      project->history->write_counter->fetch_add(1);
      std::atomic<bool> running{true};
      double checkpoint_ms = 0;
      // The checkpoint a save meets while the writer types: one of the history's own timing.
      std::thread checkpointing([&] {
        checkpoint_ms = ms_of([&] { (void)vorin::history_checkpoint(*project->history, vorin::CheckpointReason::Interval); });
        running = false;
      });
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      during.push_back(save());
      if (running.load()) ++overlapped;
      checkpointing.join();
      checkpoints.push_back(checkpoint_ms);
      checkpoint_made(*project);  // the save's own version, outside the measure
    }
  }
  state.counters["save_alone_ms"] = median(alone);
  state.counters["save_during_ms"] = median(during);
  state.counters["checkpoint_ms"] = median(checkpoints);
  state.counters["saves_within_checkpoint"] = overlapped;
  state.counters["ratio_save"] = median(during) / median(alone);
}

}  // namespace

BENCHMARK(BM_HistoryCheckpointOneChange)->Arg(200)->Arg(2000)->Iterations(5)->Unit(benchmark::kMillisecond);
// With VORIN_BENCH_LARGE=1 also at 20,000 documents, ten times the generated book.
void folder_sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(2000)->Arg(10000);
  if (const char* large = std::getenv("VORIN_BENCH_LARGE"); large && std::string(large) == "1") bench->Arg(20000);
}

BENCHMARK(BM_CheckpointWhereTheFolderLies)->Apply(folder_sizes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWhileACheckpointRuns)->Apply(folder_sizes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
