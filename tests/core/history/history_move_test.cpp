// Finding sync roots, moving a project's history out of a synced folder, the
// moves that are declined, and settling the old ".git" afterwards.

#include <gtest/gtest.h>

#include "core/files/disk_fs.hpp"
#include "core/history/history_listing.hpp"
#include "core/history/history_move.hpp"
#include "core/history/version_making.hpp"
#include "support/fault_fs.hpp"
#include "support/history_fixture.hpp"

namespace vorin::test {
namespace {

// Real folders and files on disk are used here, and what a move does is checked from its results:
// which folder holds the history, what the version listing says and what is left in the project.
// The moment the ".stfolder" marker appears decides the path taken. Written before the first open,
// it makes the history start outside the project; written after, it leaves a ".git" inside that
// the next open has to move out or decline. A finished move is then followed through its two
// traces, the parked old folder and the "vorin.movedFrom" mark in the outside repository.
const FileList kBook = {{"manuscript/one.md", "---\nid: s1\ntitle: One\n---\ntext\n"}};

// The map is captured by value, so the lookup stays usable after the argument is gone. A name
// missing from it gives nullopt, so env_of({}) stands for a machine with none of the variables
// set.
EnvLookup env_of(std::map<std::string, std::string> values) {
  return [values](const char* name) -> std::optional<std::string> {
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
  };
}

TEST(SyncRoot, MarkersLayoutsAndKnownRoots) {
  TempDir dir;
  DiskFs fs;
  const auto dropbox = dir.path() / "Dropbox";
  std::filesystem::create_directories(dropbox / "Books/Novel");
  // The marker sits two levels above the project, and the answer is the folder that holds the
  // marker, not the project folder.
  write_file(dropbox / ".dropbox", "");
  EXPECT_EQ(find_sync_root(fs, dropbox / "Books/Novel", env_of({}), {}, false), dropbox.string());

  const auto synced = dir.path() / "Sync/Novel";
  // Here the marker is in the project folder itself, so the search has to begin there and not at
  // its parent.
  std::filesystem::create_directories(synced / ".stfolder");
  EXPECT_EQ(find_sync_root(fs, synced, env_of({}), {}, false), synced.string());

  const auto home = dir.path() / "home";
  const auto cloud = home / "Library/CloudStorage";
  // No marker is written in this layout. The root is recognised from HOME alone and is the folder
  // just below "Library/CloudStorage", so "CloudStorage/Dropbox/Novel" gives
  // "CloudStorage/Dropbox".
  std::filesystem::create_directories(cloud / "Dropbox/Novel");
  EXPECT_EQ(find_sync_root(fs, cloud / "Dropbox/Novel", env_of({{"HOME", home.string()}}), {}, false),
            (cloud / "Dropbox").string());
  // The container itself is not a root, since no provider's folder has been reached yet.
  EXPECT_EQ(find_sync_root(fs, cloud, env_of({{"HOME", home.string()}}), {}, false), std::nullopt);

  const auto drive = dir.path() / "OneDrive";
  std::filesystem::create_directories(drive / "Novel");
  // Spaces around the value are trimmed but the closing slash stays in the answer: " /x/OneDrive/
  // " gives "/x/OneDrive/".
  EXPECT_EQ(find_sync_root(fs, drive / "Novel", env_of({{"OneDrive", " " + drive.string() + "/ "}}), {}, false),
            drive.string() + "/");
  // A root of "/" would contain any absolute path and make every project look synced, so such a
  // value is ignored.
  EXPECT_EQ(find_sync_root(fs, drive / "Novel", env_of({{"OneDrive", "/"}}), {}, false), std::nullopt);
  EXPECT_EQ(find_sync_root(fs, drive / "Novel", env_of({}), {drive.string()}, false), drive.string());
}

TEST(HistoryMove, AnotherCopyOfTheSameProjectGetsItsOwnOutsideRepository) {
  HistoryProject first;
  write_file(first.root() / ".stfolder", "");
  first.open(kBook);
  const auto repos = first.data.path();
  ASSERT_TRUE(std::filesystem::exists(repos / "book1.git"));

  TempDir second;
  // The second copy is written but never opened. Only the choice of path is asked for, with a
  // setup built by hand that shares the id "book1" and the repositories folder.
  write_project(second.path(), kBook);
  HistorySetup setup{std::make_shared<DiskFs>(), second.path(), "book1", repos, env_of({}), {}};
  const auto place = moved_history_path(setup);
  ASSERT_TRUE(place.ok());
  EXPECT_EQ(place.value().parent_path(), repos);
  EXPECT_TRUE(place.value().filename().string().starts_with("book1-"));
  // This pins the length only: "book1-" is 6 characters, the suffix 8 and ".git" 4, 18 in all.
  EXPECT_EQ(place.value().filename().string().size(), std::string("book1-12345678.git").size());
  // Once the first copy is gone, the first choice is taken again.
  std::filesystem::remove(first.root() / "vorin.yaml");
  // The first copy's repository is still on disk, so an existing "book1.git" does not block the
  // name by itself; a project still present at the other end does.
  EXPECT_EQ(moved_history_path(setup).value(), repos / "book1.git");
}

TEST(HistoryMove, AnExistingHistoryMovesOutAndTheOldOneIsSettled) {
  HistoryProject p;
  p.open(kBook);
  write_file(p.root() / ".stfolder", "");
  ASSERT_TRUE(history_checkpoint(p.history(), CheckpointReason::Manual).value().has_value());
  // The whole listing is kept for comparison, so a move that lost, reordered or remade a version
  // would show.
  const auto before = history_list(p.history(), std::nullopt).value();
  write_file(p.root() / ".git/refs/heads/leftover.lock", "");  // not copied
  p.reopen();
  EXPECT_FALSE(std::filesystem::exists(p.root() / ".git"));
  EXPECT_FALSE(std::filesystem::exists(p.root() / ".vorin/cache/history-moved-out"));
  const auto outside = p.data.path() / "book1.git";
  // A lock carried along would be only moments old, too young for the stale-lock sweep, and could
  // block the next commit.
  EXPECT_FALSE(std::filesystem::exists(outside / "refs/heads/leftover.lock"));
  EXPECT_EQ(history_status(p.history())->location, HistoryLocation::Device);
  EXPECT_EQ(history_list(p.history(), std::nullopt).value(), before);
  // "git config --get" exits with 1 when the key is absent, so the mark has been taken out again.
  if (git_available()) EXPECT_EQ(run_in(outside, "git config --get vorin.movedFrom").status, 1);
}

TEST(HistoryMove, AnOldHistoryNotRemovedKeepsItsMarkUntilItIsGone) {
  HistoryProject p;
  p.open(kBook);
  write_file(p.root() / ".stfolder", "");
  ASSERT_TRUE(history_checkpoint(p.history(), CheckpointReason::Manual).value().has_value());
  const auto before = history_list(p.history(), std::nullopt).value();
  const auto outside = p.data.path() / "book1.git";
  const auto parked = p.root() / ".vorin/cache/history-moved-out";
  auto fault = std::make_shared<FaultFs>();
  // Only the removal of folders fails. The old ".git" can still be renamed to its parking place,
  // which separates "out of the work tree" from "deleted".
  fault->fail(FsOp::RemoveDir, EACCES, 1000);
  testing::internal::CaptureStderr();
  p.reopen(fault);
  std::string log = testing::internal::GetCapturedStderr();
  // Out of the work tree, but not gone: said so, and the mark stays for the next open.
  EXPECT_FALSE(std::filesystem::exists(p.root() / ".git"));
  EXPECT_TRUE(std::filesystem::exists(parked));
  EXPECT_NE(log.find("the old history in the project folder was not removed yet: "), std::string::npos) << log;
  EXPECT_EQ(log.find("the old history in the project folder was removed"), std::string::npos) << log;
  // The config is read as text, so this check also works where git is not installed.
  EXPECT_NE(read_file(outside / "config").find("movedFrom"), std::string::npos);
  EXPECT_EQ(history_list(p.history(), std::nullopt).value(), before);

  // The next open uses the same file system with the failure lifted, so the leftover is cleared by
  // a plain retry at open.
  fault->clear_failures();
  testing::internal::CaptureStderr();
  p.reopen(fault);
  log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(std::filesystem::exists(parked));
  EXPECT_NE(log.find("the old history in the project folder was removed\n"), std::string::npos) << log;
  // The mark goes only once the parked folder is gone; dropped earlier, it could not lead a later
  // open to the leftover.
  EXPECT_EQ(read_file(outside / "config").find("movedFrom"), std::string::npos);
  EXPECT_EQ(history_list(p.history(), std::nullopt).value(), before);
}

TEST(HistoryMove, MovesThatAreDeclined) {
  struct Case {
    std::string name;
    std::string setup;  // shell lines run in the project folder after the history was made
  };
  // Each command leaves a sign that someone else uses the repository. The attributes case differs
  // from the "* -text" line that an open writes, and "--allow-empty" lets the last case commit
  // without any change to the files.
  const std::vector<Case> cases = {
      {"a remote", "git remote add origin https://example.invalid/x.git"},
      {"attributes not ours", "printf '* text\\n' > .git/info/attributes"},
      {"last commit without a kind",
       "git -c user.name=a -c user.email=a@b commit -q --allow-empty -m 'plain message'"},
  };
  if (!git_available()) GTEST_SKIP() << "git is not installed";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HistoryProject p;
    p.open(kBook);
    ASSERT_TRUE(history_checkpoint(p.history(), CheckpointReason::Manual).value().has_value());
    // The project is closed first, so the shell command does not change a repository that is in
    // use.
    p.project.reset();
    // A setup that failed unnoticed would leave an ordinary history, which does move, and the case
    // would then fail for a misleading reason.
    ASSERT_EQ(run_in(p.root(), c.setup).status, 0);
    write_file(p.root() / ".stfolder", "");
    p.reopen();
    EXPECT_TRUE(std::filesystem::is_directory(p.root() / ".git"));
    EXPECT_FALSE(std::filesystem::exists(p.data.path() / "book1.git"));
    // Declining does not switch the history off: it carries on inside the synced folder.
    EXPECT_EQ(history_status(p.history())->location, HistoryLocation::Project);
  }
}

TEST(HistoryMove, AnEmptyRepositoryOfOursMoves) {
  HistoryProject p;
  p.open(kBook);  // no version yet
  // With no commit there is no last version whose kind could be checked; that must not count as a
  // foreign repository.
  write_file(p.root() / ".stfolder", "");
  p.reopen();
  EXPECT_FALSE(std::filesystem::exists(p.root() / ".git"));
  EXPECT_TRUE(std::filesystem::is_directory(p.data.path() / "book1.git"));
}

TEST(HistoryMove, ALinkedGitIsNeverMovedNorOpened) {
  if (!git_available()) GTEST_SKIP() << "git is not installed";
  HistoryProject p;
  TempDir elsewhere;
  // The files are written without opening the project, since an open would make a real ".git"
  // where the link has to go.
  write_project(p.root(), kBook);
  ASSERT_EQ(run_in(elsewhere.path(), "git init -q -b main repo").status, 0);
  std::filesystem::create_directory_symlink(elsewhere.path() / "repo/.git", p.root() / ".git");
  write_file(p.root() / ".stfolder", "");
  const auto config_before = read_file(elsewhere.path() / "repo/.git/config");
  p.reopen();
  EXPECT_TRUE(std::filesystem::is_symlink(p.root() / ".git"));
  EXPECT_FALSE(std::filesystem::exists(p.data.path() / "book1.git"));
  // Nor written through: the history is off for this project.
  EXPECT_FALSE(history_status(p.history())->enabled);
  EXPECT_EQ(read_file(elsewhere.path() / "repo/.git/config"), config_before);
  // An open writes this file into a repository it uses, and "git init" does not make it, so its
  // absence shows that nothing was written through the link.
  EXPECT_FALSE(std::filesystem::exists(elsewhere.path() / "repo/.git/info/attributes"));
}

TEST(HistoryMove, AGitTheUserMadeLaterIsKept) {
  if (!git_available()) GTEST_SKIP() << "git is not installed";
  HistoryProject p;
  write_file(p.root() / ".stfolder", "");
  p.open(kBook);
  ASSERT_TRUE(history_checkpoint(p.history(), CheckpointReason::Manual).value().has_value());
  p.project.reset();
  // The mark as a move leaves it, then a repository of the user's own in the project.
  const auto outside = p.data.path() / "book1.git";
  // Setting the mark by hand makes the project's ".git" look like the remains of a move, the one
  // state in which an open might clear it away.
  ASSERT_EQ(run_in(outside, "git config vorin.movedFrom '" + (p.root() / ".git").string() + "'").status, 0);
  ASSERT_EQ(run_in(p.root(), "git init -q -b main && git -c user.name=a -c user.email=a@b commit -q "
                             "--allow-empty -m mine").status, 0);
  p.reopen();
  EXPECT_TRUE(std::filesystem::is_directory(p.root() / ".git"));
  // The log prints one subject per commit, so this output means the user's single commit is there
  // and nothing was added.
  EXPECT_EQ(run_in(p.root(), "git log --format=%s").out, "mine\n");
  // The mark is dropped although the folder was kept, so it no longer ties the user's repository
  // to a move.
  EXPECT_EQ(run_in(outside, "git config --get vorin.movedFrom").status, 1);
}

}  // namespace
}  // namespace vorin::test
