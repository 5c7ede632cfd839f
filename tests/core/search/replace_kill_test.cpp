// A replace over every scene whose process is killed part-way: each scene is
// whole afterwards, as it was or as the replace made it, never cut short; no
// temporary file is left once the project is opened again; every scene keeps
// its id; and the history's repository passes `git fsck`. The kills fall before
// chosen file operations of the replace, and at random moments.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#include "core/history/open_history.hpp"
#include "core/history/version_making.hpp"
#include "core/search/replace_operations.hpp"
#include "support/child_process.hpp"
#include "support/fault_fs.hpp"
#include "support/history_fixture.hpp"
#include "support/project_fixture.hpp"
#include "support/test_in_child.hpp"

namespace vorin::test {
namespace {

constexpr int kScenes = 60;

std::string scene_path(int n) { return "manuscript/part-" + std::to_string(n % 3) + "/s" + std::to_string(100 + n) + ".md"; }
std::string scene_id(int n) { return "s" + std::to_string(100 + n); }
std::string scene_text(int n, std::string_view word) {
  std::string body;
  for (int line = 0; line < 40; ++line) body += "The " + std::string(word) + " walked along the harbour wall.\n";
  return "---\nid: " + scene_id(n) + "\ntitle: T\n---\n" + body;
}

bool is_temporary(const Path& path) { return path.filename().string().ends_with(".vorin-tmp"); }

struct KilledReplace {
  HistoryProject p;

  KilledReplace() {
    FileList files;
    for (int n = 0; n < kScenes; ++n) files.emplace_back(scene_path(n), scene_text(n, "lamplighter"));
    p.open(files);
    (void)history_checkpoint(p.history(), CheckpointReason::Manual);
    p.project.reset();
  }

  // Runs the replace in a child process, killed before the call of `op` on a
  // temporary file that follows `passes` such calls, or from here after `wait`.
  bool run(std::optional<FsOp> op, int passes, std::optional<std::chrono::microseconds> wait) {
    const std::string task = p.root().string() + "\n" + p.data.path().string() + "\n" +
                             std::to_string(op ? static_cast<int>(*op) : -1) + "\n" + std::to_string(passes);
    bool started = false;
    const bool killed =
        test::run_test_in_child_killed("ReplaceKill", "DISABLED_RunInChild", task, "replace starting", wait, started);
    EXPECT_TRUE(started);
    return killed;
  }

  // Reopens; how many scenes the replace made. Each scene is checked whole.
  int expect_whole_after_reopen(const std::string& what) {
    SCOPED_TRACE(what);
    p.reopen();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(p.root())) {
      EXPECT_FALSE(is_temporary(entry.path())) << entry.path();
    }
    int replaced = 0;
    {
      auto guard = project_lock(*p.project);
      for (int n = 0; n < kScenes; ++n) {
        const std::string text = read_file(p.root() / scene_path(n));
        const bool is_new = text == scene_text(n, "lantern-bearer");
        EXPECT_TRUE(is_new || text == scene_text(n, "lamplighter")) << scene_path(n) << " is neither";
        replaced += is_new ? 1 : 0;
        auto node = store_find_node(guard->store, scene_id(n));
        EXPECT_TRUE(node.ok() && node.value()->path == scene_path(n)) << scene_id(n) << " lost its id or moved";
      }
    }
    if (git_available()) {
      HistoryGuard history(p.history());
      EXPECT_NE(p.history().history, nullptr);
      if (p.history().history) {
        EXPECT_EQ(run_in(p.history().history->git_dir, "git fsck --no-progress --no-dangling").status, 0);
      }
    }
    return replaced;
  }
};


// The child's side: open the project given by the parent, arm the kill and replace.
TEST(ReplaceKill, DISABLED_RunInChild) {
  const std::optional<std::string> given = child_task();
  ASSERT_TRUE(given) << "run by the replace kill tests only";
  const std::vector<std::string> args = test::child_task_lines(*given);
  ASSERT_EQ(args.size(), 4u);
  auto fs = std::make_shared<FaultFs>();
  OpenProjectPtr project = open_with_history_in(fs, args[0], args[1]);
  ASSERT_TRUE(project != nullptr);
  if (const int op = std::stoi(args[2]); op >= 0) {
    auto seen = std::make_shared<int>(0);
    const int passes = std::stoi(args[3]);
    fs->before_next_at(
        static_cast<FsOp>(op), [seen, passes](const Path& path) { return is_temporary(path) && (*seen)++ >= passes; },
        [] { kill(getpid(), SIGKILL); });
  }
  SearchQuery query;
  query.text = "lamplighter";
  query.whole_word = true;
  std::cout << "replace starting" << std::endl;
  const auto replaced = replace_apply(*project, query, "lantern-bearer", std::nullopt);
  ASSERT_TRUE(replaced.ok()) << replaced.error().display();
}

TEST(ReplaceKill, KilledBeforeAChosenStepEverySceneIsWholeAndKeepsItsId) {
  struct Case {
    std::string name;
    FsOp op;
    int passes;  // calls of `op` on a temporary file let through first
  };
  const std::vector<Case> cases = {
      {"while the first scene's temporary is written", FsOp::WriteNew, 0},
      {"half way through the temporaries", FsOp::WriteNew, kScenes / 2},
      {"before the first swap", FsOp::Exchange, 0},
      {"half way through the swaps", FsOp::Exchange, kScenes / 2},
      {"at the last swap", FsOp::Exchange, kScenes - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KilledReplace replace;
    EXPECT_TRUE(replace.run(c.op, c.passes, std::nullopt));
    const int replaced = replace.expect_whole_after_reopen(c.name);
    // Every temporary is written before the first swap: a kill among them changes no scene.
    if (c.op == FsOp::WriteNew) EXPECT_EQ(replaced, 0);
    if (c.op == FsOp::Exchange) EXPECT_EQ(replaced, c.passes);
  }
}

TEST(ReplaceKill, KilledAtRandomMomentsEverySceneIsWhole) {
  std::mt19937 random(20261219);
  std::uniform_int_distribution<int> pause_us(0, 30000);
  int killed_part_way = 0;
  int killed = 0;
  for (int round = 0; round < 12; ++round) {
    KilledReplace replace;
    const bool ended_by_kill = replace.run(std::nullopt, 0, std::chrono::microseconds(pause_us(random)));
    const int replaced = replace.expect_whole_after_reopen("round " + std::to_string(round));
    if (ended_by_kill) ++killed;
    if (ended_by_kill && replaced > 0 && replaced < kScenes) ++killed_part_way;
  }
  // The scenes are swapped in together at the end, so few kills land among the swaps.
  RecordProperty("kills_part_way", killed_part_way);
  EXPECT_GT(killed, 0) << "no kill landed before the replace ended";
}

}  // namespace
}  // namespace vorin::test
