// What the history does when the work tree or its own files are in the way: a
// file it cannot read, a lock another program holds, an index cut short. It
// goes on where it can and says which file and why where it cannot.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>

#include "core/history/history_listing.hpp"
#include "core/history/version_making.hpp"
#include "core/history/version_reading.hpp"
#include "support/file_permissions_bind.hpp"
#include "support/history_fixture.hpp"

namespace vorin::test {
namespace {

std::string doc(const std::string& id, const std::string& body) { return "---\nid: " + id + "\ntitle: T\n---\n" + body; }

const FileList kBook = {{"manuscript/a.md", doc("a1", "alpha\n")}, {"research/notes.txt", "notes\n"}};

// The paths a version holds.
std::vector<std::string> paths_of(HistoryProject& p, const std::string& version) {
  ProjectHistory& history = *p.history().history;
  auto commit = parse_version_id(version);
  auto tree = commit_tree(history, commit.value());
  auto files = version_files(history, tree.value());
  std::vector<std::string> out;
  for (const auto& file : files.value()) out.push_back(file.path);
  return out;
}

// A checkpoint made by a thread that file permissions bind (as they bind a user who is not root).
Version checkpoint_bound_by_permissions(HistoryProject& p) {
  Result<std::optional<Version>> made = std::optional<Version>();
  {
    FilePermissionsBind bind;
    made = history_checkpoint(p.history(), CheckpointReason::Manual);
  }
  EXPECT_TRUE(made.ok()) << made.error().display();
  EXPECT_TRUE(made.ok() && made.value());
  return made.ok() && made.value() ? *made.value() : Version{};
}

TEST(HistoryTrouble, AFileTheHistoryCannotReadIsLeftOutAndNamed) {
  HistoryProject p;
  p.open(kBook);
  p.touch("research/secret.pdf", "%PDF-1.4 private\n");
  ASSERT_EQ(chmod((p.root() / "research/secret.pdf").c_str(), 0), 0);
  p.touch("manuscript/a.md", doc("a1", "alpha, later\n"));
  const Version made = checkpoint_bound_by_permissions(p);
  const auto paths = paths_of(p, made.id);
  EXPECT_NE(std::find(paths.begin(), paths.end(), "manuscript/a.md"), paths.end());
  EXPECT_EQ(std::find(paths.begin(), paths.end(), "research/secret.pdf"), paths.end());
  const auto status = history_status(p.history());
  EXPECT_EQ(status->error, "research/secret.pdf could not be read: left out of the history until it can be read");
  EXPECT_EQ(status->trouble, std::nullopt);

  // Once readable again, the next version holds it and the notice is gone.
  ASSERT_EQ(chmod((p.root() / "research/secret.pdf").c_str(), 0644), 0);
  p.touch("manuscript/a.md", doc("a1", "alpha, later still\n"));
  const auto next = history_checkpoint(p.history(), CheckpointReason::Manual);
  ASSERT_TRUE(next.ok() && next.value());
  const auto now = paths_of(p, next.value()->id);
  EXPECT_NE(std::find(now.begin(), now.end(), "research/secret.pdf"), now.end());
  EXPECT_EQ(history_status(p.history())->error, std::nullopt);
}

// A file the versions hold that becomes unreadable keeps its last version's text.
TEST(HistoryTrouble, AKeptFileThatBecomesUnreadableStaysAsItWas) {
  HistoryProject p;
  p.open(kBook);
  ASSERT_TRUE(history_checkpoint(p.history(), CheckpointReason::Manual).value());
  p.touch("research/notes.txt", "notes, changed and then locked away\n");
  ASSERT_EQ(chmod((p.root() / "research/notes.txt").c_str(), 0), 0);
  p.touch("manuscript/a.md", doc("a1", "alpha, later\n"));
  const Version made = checkpoint_bound_by_permissions(p);
  ProjectHistory& history = *p.history().history;
  const auto tree = commit_tree(history, parse_version_id(made.id).value());
  const auto blob = history_find_entry(history, tree.value(), "research/notes.txt");
  ASSERT_TRUE(blob.ok() && blob.value());
  EXPECT_EQ(read_blob(history, *blob.value()).value(), "notes\n");
  EXPECT_NE(history_status(p.history())->error.value_or("").find("research/notes.txt could not be read"),
            std::string::npos);
}

// A file that reads but whose object cannot be stored fails the version: it is
// not passed off as a file left out.
TEST(HistoryTrouble, AStoreThatCannotBeWrittenFailsTheVersion) {
  HistoryProject p;
  p.open(kBook);
  ASSERT_TRUE(history_checkpoint(p.history(), CheckpointReason::Manual).value());
  p.touch("manuscript/new.md", doc("n1", "a new scene that no object holds yet\n"));
  const auto objects = p.root() / ".git" / "objects";
  ASSERT_EQ(chmod(objects.c_str(), 0555), 0);
  Result<std::optional<Version>> made = std::optional<Version>();
  {
    FilePermissionsBind bind;
    made = history_checkpoint(p.history(), CheckpointReason::Manual);
  }
  ASSERT_EQ(chmod(objects.c_str(), 0755), 0);
  ASSERT_FALSE(made.ok());
  EXPECT_EQ(made.error().kind(), ErrorKind::Io);
  EXPECT_EQ(history_status(p.history())->trouble, HistoryTrouble(TroubleStore{}));
}

// A fresh lock of another program: the answer names the lock file and what to
// do. (Moving the branch does not take HEAD's lock: with HEAD.lock the version is made.)
TEST(HistoryTrouble, AFreshLockIsNamed) {
  struct Case {
    const char* lock;
    bool refused;
  };
  for (const Case& c : {Case{"index.lock", true}, Case{"refs/heads/main.lock", true}, Case{"HEAD.lock", false}}) {
    SCOPED_TRACE(c.lock);
    HistoryProject p;
    p.open(kBook);
    ASSERT_TRUE(history_checkpoint(p.history(), CheckpointReason::Manual).value());
    write_file(p.root() / ".git" / c.lock, "");
    p.touch("manuscript/a.md", doc("a1", "alpha, later\n"));
    const auto made = history_checkpoint(p.history(), CheckpointReason::Manual);
    ASSERT_EQ(made.ok(), !c.refused);
    if (!c.refused) continue;
    EXPECT_EQ(made.error().display(), "i/o error at " + (p.root() / ".git" / c.lock).string() +
                                          ": the history is locked by another program: wait until it has "
                                          "finished; a lock left behind is removed once it is 30 seconds old");
    std::filesystem::remove(p.root() / ".git" / c.lock);
  }
}

// An index cut short or overwritten is made again from the latest version: the
// next version records only what changed.
TEST(HistoryTrouble, ABrokenIndexIsMadeAgainFromTheLatestVersion) {
  for (const std::string broken : {std::string("DIRC"), std::string(200, 'x'), std::string()}) {
    SCOPED_TRACE(broken.size());
    HistoryProject p;
    p.open(kBook);
    ASSERT_TRUE(history_checkpoint(p.history(), CheckpointReason::Manual).value());
    p.project.reset();  // closed: its close checkpoint writes the index
    const std::string full = read_file(p.root() / ".git/index");
    write_file(p.root() / ".git/index", broken.empty() ? full.substr(0, full.size() / 2) : broken);
    p.reopen();
    ASSERT_TRUE(p.history().history != nullptr) << "the history did not open";
    p.touch("manuscript/a.md", doc("a1", "alpha, later\n"));
    const auto made = history_checkpoint(p.history(), CheckpointReason::Manual);
    ASSERT_TRUE(made.ok()) << made.error().display();
    ASSERT_TRUE(made.value());
    EXPECT_EQ(made.value()->files, 1u);
    const auto paths = paths_of(p, made.value()->id);
    EXPECT_EQ(paths, (std::vector<std::string>{"manuscript/a.md", "research/notes.txt", "vorin.yaml"}));
  }
}

}  // namespace
}  // namespace vorin::test
