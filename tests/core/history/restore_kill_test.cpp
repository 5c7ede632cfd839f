// A whole-project restore whose process is killed part-way: the next open
// finishes it from its journal, so the book is whole (every file as the
// restored version holds it, or, when the kill came before the journal, every
// file as it was), and no temporary file and no journal are left. The kills
// fall before chosen file operations of the restore, and at random moments.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <thread>

#include "core/history/history_restore.hpp"
#include "core/history/restore_journal.hpp"
#include "core/history/version_making.hpp"
#include "core/history/version_reading.hpp"
#include "core/project/project_rescan.hpp"
#include "support/child_process.hpp"
#include "support/test_in_child.hpp"
#include "support/fault_fs.hpp"
#include "support/history_fixture.hpp"

namespace vorin::test {
namespace {

constexpr int kScenes = 24;

std::string scene_path(int n) { return "manuscript/part/s" + std::to_string(100 + n) + ".md"; }
std::string scene_text(int n, std::string_view body) {
  return "---\nid: s" + std::to_string(100 + n) + "\ntitle: T\n---\n" + std::string(body);
}

using Book = std::map<std::string, std::string>;

// What the child prints when it calls the restore, and when the restore puts its
// first scene in place (only when no step is chosen for the kill).
const std::string kRestoreStarting = "restore starting";
const std::string kChangingFiles = "changing files";

// Every file below manuscript, and whether any temporary file is left anywhere.
Book manuscript_of(const std::filesystem::path& root, bool& temporary_left) {
  Book book;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".vorin-tmp")) temporary_left = true;
    const std::string rel = std::filesystem::relative(entry.path(), root).generic_string();
    if (entry.is_regular_file() && rel.starts_with("manuscript/")) book[rel] = read_file(entry.path());
  }
  return book;
}

// Written since `old`: every scene changed, a few new ones (in a folder of their own) to be removed.
struct KilledRestore {
  HistoryProject p;
  Version old;
  Book old_book;
  Book new_book;

  KilledRestore() {
    FileList files;
    for (int n = 0; n < kScenes; ++n) files.emplace_back(scene_path(n), scene_text(n, "old words\n"));
    files.emplace_back("manuscript/gone/s200.md", scene_text(100, "in a folder removed since\n"));
    p.open(files);
    old = *history_checkpoint(p.history(), CheckpointReason::Manual).value();
    bool ignored = false;
    old_book = manuscript_of(p.root(), ignored);
    for (int n = 0; n < kScenes; ++n) p.touch(scene_path(n), scene_text(n, "new words, longer than the old\n"));
    std::filesystem::remove_all(p.root() / "manuscript/gone");
    for (int n = kScenes; n < kScenes + 4; ++n) {
      p.touch("manuscript/later/s" + std::to_string(100 + n) + ".md", scene_text(n, "later\n"));
    }
    {
      auto guard = project_lock(*p.project);
      (void)project_rescan(*guard);
    }
    (void)history_checkpoint(p.history(), CheckpointReason::Manual);
    new_book = manuscript_of(p.root(), ignored);
    p.project.reset();
  }

  // Runs the restore in a child process (this program again, running only the
  // child's test below), killed before the call of `op` that follows `passes`
  // such calls, or from here after `wait`, counted from the line `from` that the
  // child prints. True when it did not end by itself.
  bool run(std::optional<FsOp> op, int passes, std::optional<std::chrono::microseconds> wait,
           const std::string& from = kRestoreStarting) {
    const std::string task = p.root().string() + "\n" + p.data.path().string() + "\n" + old.id + "\n" +
                             std::to_string(op ? static_cast<int>(*op) : -1) + "\n" + std::to_string(passes);
    bool started = false;
    const bool killed = test::run_test_in_child_killed("RestoreKill", "DISABLED_RunInChild", task, from, wait, started);
    EXPECT_TRUE(started);
    return killed;
  }

  // A lock file of the history (its index or a reference), left when the kill fell inside the
  // making of a version: the history takes no new version until it is old enough to be taken
  // for stale.
  bool history_lock_left() const {
    for (const std::filesystem::path& git : {p.root() / ".git", p.data.path() / ".git"}) {
      if (!std::filesystem::exists(git)) continue;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(git)) {
        if (entry.path().extension() == ".lock") return true;
      }
    }
    return false;
  }

  // Reopens and checks that the book is whole and nothing is left over.
  void expect_whole_after_reopen(const std::string& what) {
    SCOPED_TRACE(what);
    const bool locked_history = history_lock_left();
    p.reopen();
    bool temporary_left = false;
    const Book now = manuscript_of(p.root(), temporary_left);
    EXPECT_FALSE(temporary_left);
    EXPECT_FALSE(std::filesystem::exists(p.root() / restore_journal_path()));
    EXPECT_TRUE(now == old_book || now == new_book) << now.size() << " files, neither before nor after";
    // A finished restore is in the history too, unless a kill inside a version left the
    // history locked (its words are on disk and go into the next version).
    if (now == old_book && !locked_history) {
      HistoryGuard guard(p.history());
      EXPECT_TRUE(latest_version_holds(*p.history().history, scene_path(0), old_book.at(scene_path(0))));
    }
    // The binder follows the disk.
    auto guard = project_lock(*p.project);
    const StoredNode* first = store_find_node(guard->store, "s100").value();
    EXPECT_EQ(scene_text(0, first->doc()->body), now.at(scene_path(0)));
  }
};

// The temporary file of any write below the project (journal or scene).
bool is_temporary(const Path& path) { return path.filename().string().ends_with(".vorin-tmp"); }


// The child's side: open the project given by the parent, arm the kill and restore.
TEST(RestoreKill, DISABLED_RunInChild) {
  const std::optional<std::string> given = test::child_task();
  ASSERT_TRUE(given) << "run by the restore kill tests only";
  const std::vector<std::string> args = test::child_task_lines(*given);
  ASSERT_EQ(args.size(), 5u);
  auto fs = std::make_shared<FaultFs>();
  OpenProjectPtr project = open_with_history_in(fs, args[0], args[1]);
  ASSERT_TRUE(project != nullptr);
  if (const int op = std::stoi(args[3]); op >= 0) {
    const bool any_path = op == static_cast<int>(FsOp::RemoveFile) || op == static_cast<int>(FsOp::Rename) ||
                          op == static_cast<int>(FsOp::CreateDirAll);
    auto seen = std::make_shared<int>(0);
    const int passes = std::stoi(args[4]);
    fs->before_next_at(
        static_cast<FsOp>(op),
        [seen, passes, any_path](const Path& path) { return (any_path || is_temporary(path)) && (*seen)++ >= passes; },
        [] { kill(getpid(), SIGKILL); });
  } else {
    fs->before_next_at(FsOp::Exchange, is_temporary, [] { std::cout << kChangingFiles << std::endl; });
  }
  std::cout << kRestoreStarting << std::endl;
  const auto restored = restore_version(*project->history, args[2], std::nullopt);
  ASSERT_TRUE(restored.ok()) << restored.error().display();
}

TEST(RestoreKill, KilledBeforeAChosenStepTheNextOpenFinishesIt) {
  struct Case {
    std::string name;
    FsOp op;
    int passes;     // calls of `op` let through first
    bool finished;  // the journal was in place: the book as the version holds it, else as it was
  };
  const std::vector<Case> cases = {
      {"while the journal is written", FsOp::WriteNew, 0, false},
      {"before a folder the version holds is made again", FsOp::CreateDirAll, 1, true},
      {"before the journal is in place", FsOp::Rename, 0, false},
      {"after the first scene's temporary file", FsOp::Exchange, 0, true},
      {"half way through the scenes", FsOp::WriteNew, kScenes / 2, true},
      {"at the last scene", FsOp::Exchange, kScenes - 1, true},
      {"while removing", FsOp::RemoveFile, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KilledRestore restore;
    EXPECT_TRUE(restore.run(c.op, c.passes, std::nullopt));
    restore.expect_whole_after_reopen(c.name);
    bool ignored = false;
    EXPECT_EQ(manuscript_of(restore.p.root(), ignored), c.finished ? restore.old_book : restore.new_book);
    if (c.finished) EXPECT_FALSE(std::filesystem::exists(restore.p.root() / "manuscript/later"));
  }
}

// Half the pauses count from the call of the restore, so that some kills fall in the
// work before it changes a file (its version of the book first); the others count from
// its first scene put in place, so that kills fall while it changes files however
// long that work before took on this machine.
TEST(RestoreKill, KilledAtRandomMomentsTheBookIsWhole) {
  std::mt19937 random(20251219);
  std::uniform_int_distribution<int> pause_us(0, 40000);
  int killed_part_way = 0;
  for (int round = 0; round < 16; ++round) {
    KilledRestore restore;
    const bool killed = restore.run(std::nullopt, 0, std::chrono::microseconds(pause_us(random)),
                                    round % 2 == 0 ? kRestoreStarting : kChangingFiles);
    const bool journal_left = std::filesystem::exists(restore.p.root() / restore_journal_path());
    if (killed && journal_left) ++killed_part_way;
    restore.expect_whole_after_reopen("round " + std::to_string(round));
  }
  RecordProperty("kills_part_way", killed_part_way);
  EXPECT_GT(killed_part_way, 0) << "no kill landed while the restore changed files";
}

}  // namespace
}  // namespace vorin::test
