// Where the history repository lives and the fixed state it is brought to at
// every open: layouts, settings, the "info/" files and the stale-lock sweep.

#include <gtest/gtest.h>

#include <chrono>

#include "core/files/disk_fs.hpp"
#include "core/history/history_job.hpp"
#include "core/history/history_listing.hpp"
#include "core/history/history_repository.hpp"
#include "core/history/version_making.hpp"
#include "support/history_fixture.hpp"

namespace vorin::test {
namespace {

// Projects are opened, disturbed on disk and opened again, and the repository is then compared
// with the state an open should leave. Two kinds of time are involved: lock files are aged through
// their modification times, while the checkpoint schedule follows the fixture's own clock, so no
// test has to wait. Settings are read back through git where it is installed; the other checks
// read the files directly or ask the history for its status.
const FileList kBook = {{"manuscript/one.md", "---\nid: s1\ntitle: One\n---\ntext\n"}};

// The exit status is ignored, so a missing key comes back as an empty string, the same as a key
// set to nothing.
std::string git_config(const std::filesystem::path& folder, const std::string& key) {
  auto out = run_in(folder, "git config --get " + key).out;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// Moves the modification time back from the file clock's present, which lets a lock look 31
// seconds old at once.
void set_age(const std::filesystem::path& path, std::chrono::seconds age) {
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
}

TEST(HistoryRepository, AFreshProjectGetsItsOwnRepository) {
  HistoryProject p;
  p.open(kBook);
  const auto status = history_status(p.history());
  ASSERT_TRUE(status.ok());
  EXPECT_TRUE(status->enabled);
  EXPECT_EQ(status->location, HistoryLocation::Project);
  EXPECT_EQ(status->git_dir, (p.root() / ".git").string());
  // "-text" turns off git's line-ending conversion for all paths, so versions hold the bytes of
  // the files unchanged.
  EXPECT_EQ(read_file(p.root() / ".git/info/attributes"), "* -text\n");
  // The comparison with kInfoExclude would still pass if the constant itself were changed by
  // accident; the fixed size catches most such edits.
  EXPECT_EQ(read_file(p.root() / ".git/info/exclude").size(), 122u);
  EXPECT_EQ(read_file(p.root() / ".git/info/exclude"), std::string(kInfoExclude));
  EXPECT_EQ(read_file(p.root() / ".git/HEAD"), "ref: refs/heads/main\n");
  if (git_available()) {
    EXPECT_EQ(git_config(p.root(), "core.autocrlf"), "false");
    EXPECT_EQ(git_config(p.root(), "core.quotepath"), "false");
    EXPECT_EQ(git_config(p.root(), "core.precomposeunicode"), "true");
  }

  // A changed exclude file is put back; an unchanged one is not rewritten.
  write_file(p.root() / ".git/info/exclude", std::string(kInfoExclude) + "extra\n");
  const auto attributes_time = std::filesystem::last_write_time(p.root() / ".git/info/attributes");
  // The file is aged by 100 seconds so that a rewrite at the next open would show as a newer time,
  // even where the clock ticks coarsely.
  set_age(p.root() / ".git/info/attributes", std::chrono::seconds(100));
  const auto aged = std::filesystem::last_write_time(p.root() / ".git/info/attributes");
  // Guards the test itself: had the time not changed, the comparison after reopening would prove
  // little.
  ASSERT_NE(aged, attributes_time);
  p.reopen();
  EXPECT_EQ(read_file(p.root() / ".git/info/exclude"), std::string(kInfoExclude));
  EXPECT_EQ(std::filesystem::last_write_time(p.root() / ".git/info/attributes"), aged);
}

TEST(HistoryRepository, StaleLocksAreSweptAtOpen) {
  HistoryProject p;
  p.open(kBook);
  const auto old_lock = p.root() / ".git/refs/heads/main.lock";
  const auto fresh_lock = p.root() / ".git/refs/heads/other.lock";
  const auto index_lock = p.root() / ".git/index.lock";
  // The locks lie both at the top of the repository and under "refs/heads", so a sweep that looked
  // in one place only would fail.
  for (const auto& path : {old_lock, fresh_lock, index_lock}) write_file(path, "");
  // The limit is 30 seconds: 31 is just past it and goes, while 10 may belong to a program still
  // at work and stays.
  set_age(old_lock, std::chrono::seconds(31));
  set_age(fresh_lock, std::chrono::seconds(10));
  set_age(index_lock, std::chrono::seconds(40));
  p.reopen();
  EXPECT_FALSE(std::filesystem::exists(old_lock));
  EXPECT_TRUE(std::filesystem::exists(fresh_lock));
  EXPECT_FALSE(std::filesystem::exists(index_lock));
}

TEST(HistoryRepository, AFreshLockFailsTheCommitAnOldOneIsSweptAndRetried) {
  HistoryProject p;
  p.open(kBook);
  const auto lock = p.root() / ".git/index.lock";
  write_file(lock, "");
  // The lock was written a moment ago, so the checkpoint must refuse rather than remove it.
  auto refused = history_checkpoint(p.history(), CheckpointReason::Manual);
  ASSERT_FALSE(refused.ok());
  const std::string named = "i/o error at " + lock.string() +
                            ": the history is locked by another program: wait until it has finished; a lock left "
                            "behind is removed once it is 30 seconds old";
  EXPECT_EQ(refused.error().display(), named);
  const auto status = history_status(p.history());
  // The refusal is also kept in the status, with the same text the caller received.
  EXPECT_EQ(status->error, named);
  EXPECT_EQ(status->trouble, HistoryTrouble(TroubleStore{}));
  set_age(lock, std::chrono::seconds(60));
  // There is no reopen in between, so the commit itself has to sweep the old lock and try again.
  auto retried = history_checkpoint(p.history(), CheckpointReason::Manual);
  ASSERT_TRUE(retried.ok()) << retried.error().display();
  EXPECT_TRUE(retried.value().has_value());
  // A checkpoint that succeeds clears the error left by the one before.
  EXPECT_EQ(history_status(p.history())->error, std::nullopt);
}

TEST(HistoryRepository, AGitFileNamingAnotherFolderIsNotOpened) {
  HistoryProject p;
  write_project(p.root(), kBook);
  // A ".git" file that names no repository: the history is not available, the project works.
  write_file(p.root() / ".git", "gitdir: /nowhere\n");
  p.reopen();
  const auto status = history_status(p.history());
  ASSERT_TRUE(status.ok());
  EXPECT_FALSE(status->enabled);
  // The status gives a general text, while calls that need the repository fail with their own
  // error, as the listing below does.
  EXPECT_EQ(status->error, "the history could not be read or written");
  EXPECT_EQ(read_file(p.root() / ".git"), "gitdir: /nowhere\n");
  const auto listed = history_list(p.history(), std::nullopt);
  ASSERT_FALSE(listed.ok());
  // No repository was opened, so the error carries an empty path and nothing stands between "at"
  // and the colon.
  EXPECT_EQ(listed.error().display(), "i/o error at : history is not available");
}

TEST(HistoryRepository, AProjectInASyncedFolderKeepsItsHistoryOnTheDevice) {
  HistoryProject p;
  // The marker is there before the first open, so the history starts outside and no move takes
  // place.
  write_file(p.root() / ".stfolder", "");
  p.open(kBook);
  EXPECT_FALSE(std::filesystem::exists(p.root() / ".git"));
  const auto outside = p.data.path() / "book1.git";
  ASSERT_TRUE(std::filesystem::is_directory(outside));
  const auto status = history_status(p.history());
  EXPECT_EQ(status->location, HistoryLocation::Device);
  if (git_available()) {
    EXPECT_EQ(git_config(outside, "core.bare"), "false");
    // The repository lies apart from the files it records, so git needs this setting to find them;
    // "core.bare" must be false for it to apply.
    EXPECT_EQ(git_config(outside, "core.worktree"), p.root().string());
  }
  ASSERT_TRUE(history_checkpoint(p.history(), CheckpointReason::Manual).value().has_value());
  // Checked again after a version is made, since writing one must not bring a ".git" back into the
  // synced folder.
  EXPECT_FALSE(std::filesystem::exists(p.root() / ".git"));
}

TEST(HistoryRepository, JobTick) {
  using std::chrono::milliseconds;
  // The expected values fit half the delay, held between 100 and 1000 ms: 300000 is cut to 1000,
  // 2000 gives 1000, 1000 gives 500, and 100 would give 50 but is raised to 100.
  EXPECT_EQ(history_tick(milliseconds(300000)), milliseconds(1000));
  EXPECT_EQ(history_tick(milliseconds(2000)), milliseconds(1000));
  EXPECT_EQ(history_tick(milliseconds(1000)), milliseconds(500));
  EXPECT_EQ(history_tick(milliseconds(100)), milliseconds(100));
}

TEST(HistoryRepository, IdleAndIntervalCheckpoints) {
  HistoryProject p;
  p.open(kBook);
  HistoryContext& context = p.history();
  // Opened with changes: an idle checkpoint one idle delay after opening.
  p.clock->set(1700000000 + 299);
  // One second short of the 300-second idle delay, so the call succeeds but makes no version.
  EXPECT_FALSE(checkpoint_if_due(context).value());
  p.clock->set(1700000000 + 300);
  const auto idle = checkpoint_if_due(context);
  ASSERT_TRUE(idle.ok() && idle.value());
  EXPECT_EQ(idle.value()->reason, CheckpointReason::Idle);
  // Edited every 100 s: the interval runs from the first change no version holds.
  std::int64_t now = 1700000000 + 400;
  // Edits fall at 400, 500 and so on to 900 seconds. Each comes 100 seconds after the last, so the
  // idle delay never runs out, and at 900 only 500 seconds have passed since the first.
  for (int i = 0; i < 6; ++i, now += 100) {
    p.clock->set(now);
    p.touch("manuscript/one.md", "---\nid: s1\n---\nedit " + std::to_string(i) + "\n");
    const auto due = checkpoint_if_due(context);
    ASSERT_TRUE(due.ok());
    EXPECT_FALSE(due.value()) << i;
  }
  // The clock now stands at 1000, 600 seconds after the first edit but only 100 after the latest,
  // so the reason can only be the interval.
  p.clock->set(now);
  const auto interval = checkpoint_if_due(context);
  ASSERT_TRUE(interval.ok() && interval.value());
  EXPECT_EQ(interval.value()->reason, CheckpointReason::Interval);
}

}  // namespace
}  // namespace vorin::test
