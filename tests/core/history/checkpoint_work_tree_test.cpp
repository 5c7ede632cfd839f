// What a checkpoint reads of the work tree, and what it leaves free while it
// commits: after the folder was copied (new inodes and change times) or every
// file touched, the comparison hashes only what changed (the first checkpoint
// matches the moved files' bytes itself, through the file layer, and keeps their
// new stat data); a save made while a checkpoint commits does not wait for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

#include "core/editing/doc_operations.hpp"
#include "core/history/history_listing.hpp"
#include "core/history/version_making.hpp"
#include "support/fault_fs.hpp"
#include "support/history_fixture.hpp"
#include "support/work_tree_hashes.hpp"

namespace vorin::test {
namespace {

namespace fs = std::filesystem;

constexpr int kDocuments = 12;

std::string doc_path(int n) { return "manuscript/scene-" + std::to_string(n) + ".md"; }

std::string doc_text(int n, const std::string& body) {
  return "---\nid: s" + std::to_string(n) + "\ntitle: Scene " + std::to_string(n) + "\n---\n" + body;
}

FileList book() {
  FileList files;
  for (int n = 0; n < kDocuments; ++n) files.push_back({doc_path(n), doc_text(n, "words of scene " + std::to_string(n) + "\n")});
  return files;
}

void expect_version(const Result<std::optional<Version>>& made) {
  ASSERT_TRUE(made.ok()) << made.error().display();
  EXPECT_TRUE(made.value().has_value());
}

// Every file of the folder as `cp -a` leaves it in a copy: the same bytes and
// times, new inodes and change times. The copy then takes the folder's place.
void copy_folder_in_place(const fs::path& root) {
  const fs::path copy = root.string() + "-copy";
  ASSERT_EQ(run_in(root.parent_path(), "cp -a '" + root.string() + "' '" + copy.string() + "'").status, 0);
  fs::remove_all(root);
  fs::rename(copy, root);
}

// Every file given another modification time (in the past, so that none is
// newer than the index), its bytes unchanged.
void touch_every_file(const fs::path& root) {
  const auto earlier = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  for (int n = 0; n < kDocuments; ++n) fs::last_write_time(root / doc_path(n), earlier);
}

enum class Shift { None, CopiedWithCpA, EveryFileTouched };
struct ShiftCase {
  std::string name;
  Shift shift;
};
const std::vector<ShiftCase> kShifts = {
    {"in place", Shift::None},
    {"copied with cp -a", Shift::CopiedWithCpA},
    {"every file touched", Shift::EveryFileTouched},
};

// The project's folder as the shift leaves it, opened again where it was copied.
void shift_folder(HistoryProject& p, Shift shift) {
  if (shift == Shift::CopiedWithCpA) {
    p.project.reset();
    copy_folder_in_place(p.root());
    p.reopen();
  } else if (shift == Shift::EveryFileTouched) {
    touch_every_file(p.root());
  }
}

TEST(CheckpointWorkTree, AfterTheFolderChangedUnderneathOnlyChangedFilesAreReadAgain) {
  if (!git_available()) GTEST_SKIP() << "git is not installed";
  for (const ShiftCase& c : kShifts) {
    SCOPED_TRACE(c.name);
    HistoryProject p;
    p.open(book());
    expect_version(history_checkpoint(p.history(), CheckpointReason::Manual));
    shift_folder(p, c.shift);

    WorkTreeHashes hashes;
    // The first checkpoint after the shift may read every file once.
    p.touch(doc_path(1), doc_text(1, "the first change\n"));
    expect_version(history_checkpoint(p.history(), CheckpointReason::Manual));

    // The next one reads the file that changed (and, at most, the one changed
    // just before the last index was written, whose time may equal the index's).
    hashes.clear();
    p.touch(doc_path(2), doc_text(2, "the second change\n"));
    expect_version(history_checkpoint(p.history(), CheckpointReason::Manual));
    const std::vector<std::string> read = hashes.paths();
    const std::set<std::string> allowed = {doc_path(1), doc_path(2)};
    for (const std::string& path : read) EXPECT_TRUE(allowed.contains(path)) << path << " was read again";
    EXPECT_TRUE(std::find(read.begin(), read.end(), doc_path(2)) != read.end());

    // And a checkpoint with nothing changed reads nothing it read before.
    hashes.clear();
    p.touch(doc_path(2), doc_text(2, "the second change\n"));
    const auto unchanged = history_checkpoint(p.history(), CheckpointReason::Manual);
    ASSERT_TRUE(unchanged.ok());
    EXPECT_FALSE(unchanged.value().has_value());
    for (const std::string& path : hashes.paths()) EXPECT_TRUE(allowed.contains(path)) << path << " was read again";
  }
}

// Every file's modification time set a minute back, so that no entry of the
// index written next is as new as the index itself (such an entry is always
// hashed again).
void age_every_file(const fs::path& root) { touch_every_file(root); }

TEST(CheckpointWorkTree, TheFirstCheckpointAfterTheFolderChangedUnderneathReadsOnlyWhatChanged) {
  if (!git_available()) GTEST_SKIP() << "git is not installed";
  for (const ShiftCase& c : kShifts) {
    if (c.shift == Shift::None) continue;
    SCOPED_TRACE(c.name);
    HistoryProject p;
    p.open(book());
    age_every_file(p.root());
    expect_version(history_checkpoint(p.history(), CheckpointReason::Manual));
    shift_folder(p, c.shift);
    // A change of the same size, its time put back to what it was: only the
    // bytes tell it from the files that merely moved.
    const fs::path same_size = p.root() / doc_path(3);
    const auto time_before = fs::last_write_time(same_size);
    p.touch(doc_path(3), doc_text(3, "WORDS of scene 3\n"));
    fs::last_write_time(same_size, time_before);

    WorkTreeHashes hashes;
    p.touch(doc_path(1), doc_text(1, "the first change\n"));
    expect_version(history_checkpoint(p.history(), CheckpointReason::Manual));
    for (const std::string& path : hashes.paths()) {
      EXPECT_TRUE(path == doc_path(1) || path == doc_path(3)) << path << " was read again";
    }
    EXPECT_EQ(run_in(p.root(), "git show HEAD:" + doc_path(3)).out, doc_text(3, "WORDS of scene 3\n"));
    EXPECT_EQ(run_in(p.root(), "git show HEAD:" + doc_path(1)).out, doc_text(1, "the first change\n"));
    EXPECT_EQ(run_in(p.root(), "git status --porcelain").out, "");
  }
}

// A checkpoint held in the middle of its commit (while it hashes the changed
// file) until the save answers, or for at most a long while when the save waits for it.
TEST(CheckpointWorkTree, ASaveMadeWhileACheckpointCommitsDoesNotWaitForIt) {
  if (!git_available()) GTEST_SKIP() << "git is not installed";
  HistoryProject p;
  p.open(book());
  expect_version(history_checkpoint(p.history(), CheckpointReason::Manual));
  const auto before = doc_read(*p.project, "s3");
  ASSERT_TRUE(before.ok());

  FirstHashHold hold;
  p.touch(doc_path(1), doc_text(1, "changed before the checkpoint\n"));
  Result<std::optional<Version>> made = std::optional<Version>();
  std::thread checkpointing([&] { made = history_checkpoint(p.history(), CheckpointReason::Manual); });
  ASSERT_TRUE(hold.wait_until_held());
  const auto written = doc_write(*p.project, "s3", "saved while the checkpoint commits\n", before->hash);
  hold.release();
  checkpointing.join();

  EXPECT_TRUE(hold.released_in_time()) << "the save waited for the checkpoint's commit";
  ASSERT_TRUE(written.ok()) << written.error().display();
  EXPECT_TRUE(std::holds_alternative<WriteWritten>(written.value()));
  expect_version(made);
  // The save came after the version began: it is still pending.
  EXPECT_TRUE(history_status(p.history())->pending);
}

// The tree of the work tree as git reads it, through an index of its own.
std::string work_tree_as_git_reads_it(HistoryProject& p) {
  TempDir index;
  const std::string env = "GIT_INDEX_FILE='" + (index.path() / "index").string() + "' ";
  EXPECT_EQ(run_in(p.root(), env + "git add -A").status, 0);
  return run_in(p.root(), env + "git write-tree").out;
}

// A checkpoint after the one just made finds nothing left to record.
void expect_nothing_left(HistoryProject& p) {
  p.project->history->write_counter->fetch_add(1);
  const auto again = history_checkpoint(p.history(), CheckpointReason::Manual);
  ASSERT_TRUE(again.ok());
  EXPECT_FALSE(again.value().has_value());
}

// The checkpoint looks only where the folders' listings show a change: whatever
// changed, the version holds the work tree as git itself reads it.
TEST(CheckpointWorkTree, EachVersionHoldsTheWorkTreeAsGitReadsIt) {
  if (!git_available()) GTEST_SKIP() << "git is not installed";
  struct Case {
    std::string name;
    std::function<void(const fs::path&)> change;
  };
  const std::vector<Case> cases = {
      {"a new file in a new nested folder",
       [](const fs::path& root) { write_under(root / "research/Places/Harbour/notes.md", "the quay\n"); }},
      {"a document removed and a folder emptied",
       [](const fs::path& root) {
         fs::remove(root / doc_path(4));
         write_under(root / "research/gone/x.txt", "x");
       }},
      {"a document made executable", [](const fs::path& root) { fs::permissions(root / doc_path(5), fs::perms::owner_exec, fs::perm_options::add); }},
      {"a document become a link",
       [](const fs::path& root) {
         fs::remove(root / doc_path(6));
         fs::create_symlink("scene-7.md", root / doc_path(6));
       }},
      {"a same-size change with its time put back",
       [](const fs::path& root) {
         const auto before = fs::last_write_time(root / doc_path(7));
         write_file(root / doc_path(7), doc_text(7, "WORDS of scene 7\n"));
         fs::last_write_time(root / doc_path(7), before);
       }},
      {"more files than a large change, new and edited",
       [](const fs::path& root) {
         for (int n = 0; n < 300; ++n) write_under(root / ("research/cards/card-" + std::to_string(n) + ".md"), "card\n");
         for (int n = 0; n < kDocuments; n += 2) write_file(root / doc_path(n), doc_text(n, "rewritten\n"));
       }},
      {"files the history leaves out",
       [](const fs::path& root) {
         write_under(root / ".vorin/cache/big.bin", "cache");
         write_file(root / "manuscript/draft.md.vorin-tmp", "half");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HistoryProject p;
    p.open(book());
    age_every_file(p.root());
    expect_version(history_checkpoint(p.history(), CheckpointReason::Manual));
    c.change(p.root());
    p.project->history->write_counter->fetch_add(1);
    ASSERT_TRUE(history_checkpoint(p.history(), CheckpointReason::Manual).ok());
    EXPECT_EQ(run_in(p.root(), "git rev-parse 'HEAD^{tree}'").out, work_tree_as_git_reads_it(p));
    EXPECT_EQ(run_in(p.root(), "git status --porcelain").out, "");
    expect_nothing_left(p);
  }
}

// A history whose index folds case (as on a folder that does) keeps its entries in
// another order than their bytes: the walk still finds each file's entry.
TEST(CheckpointWorkTree, AnIndexThatFoldsCaseIsWalkedAsWell) {
  if (!git_available()) GTEST_SKIP() << "git is not installed";
  FileList files = book();
  files.push_back({"manuscript/Zebra.md", doc_text(20, "stripes\n")});
  files.push_back({"manuscript/apple.md", doc_text(21, "core\n")});
  files.push_back({"manuscript/Mango.md", doc_text(22, "stone\n")});
  HistoryProject p;
  p.open(files);
  ASSERT_EQ(run_in(p.root(), "git config core.ignorecase true").status, 0);
  p.reopen();
  age_every_file(p.root());
  p.project->history->write_counter->fetch_add(1);
  ASSERT_TRUE(history_checkpoint(p.history(), CheckpointReason::Manual).ok());

  WorkTreeHashes hashes;
  write_file(p.root() / "manuscript/Zebra.md", doc_text(20, "stripes, and more of them\n"));
  fs::remove(p.root() / "manuscript/Mango.md");
  write_file(p.root() / "manuscript/banana.md", doc_text(23, "peel\n"));
  p.project->history->write_counter->fetch_add(1);
  expect_version(history_checkpoint(p.history(), CheckpointReason::Manual));
  EXPECT_EQ(run_in(p.root(), "git rev-parse 'HEAD^{tree}'").out, work_tree_as_git_reads_it(p));
  for (const std::string& path : hashes.paths()) {
    EXPECT_TRUE(path == "manuscript/Zebra.md" || path == "manuscript/banana.md") << path << " was read again";
  }
  expect_nothing_left(p);
}

// A checkpoint of the history's own timing lists the folders at the lowest
// priority; one somebody waits for (asked for, before a restore) at the caller's.
TEST(CheckpointWorkTree, OnlyACheckpointNobodyWaitsForListsAtTheLowestPriority) {
  if (!git_available()) GTEST_SKIP() << "git is not installed";
  const std::vector<std::pair<CheckpointReason, bool>> cases = {
      {CheckpointReason::Interval, true},
      {CheckpointReason::Idle, true},
      {CheckpointReason::Manual, false},
      {CheckpointReason::BeforeRestore, false},
  };
  const int caller_nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
  auto fs = std::make_shared<FaultFs>();
  HistoryProject p;
  p.open(book(), fs);
  age_every_file(p.root());
  p.project->history->write_counter->fetch_add(1);
  ASSERT_TRUE(history_checkpoint(p.history(), CheckpointReason::Manual).ok());
  for (const auto& [reason, lowest] : cases) {
    SCOPED_TRACE(lowest ? "nobody waits" : "somebody waits");
    auto seen = std::make_shared<std::mutex>();
    auto nice_values = std::make_shared<std::set<int>>();
    fs->before_next_at(
        FsOp::ListDir,
        [seen, nice_values](const Path&) {
          std::lock_guard lock(*seen);
          nice_values->insert(::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())));
          return false;
        },
        [] {});
    p.touch(doc_path(1), doc_text(1, "changed again\n" + std::to_string(static_cast<int>(reason))));
    expect_version(history_checkpoint(p.history(), reason));
    EXPECT_EQ(*nice_values, std::set<int>{lowest ? 19 : caller_nice});
  }
}

}  // namespace
}  // namespace vorin::test
