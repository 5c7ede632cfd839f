// Restoring versions: one document or the whole project, what a restore must
// not touch, the roll-back when a write fails midway, and that the text of
// the present can always be had back.

#include <gtest/gtest.h>

#include <functional>

#include "core/editing/doc_operations.hpp"
#include "core/history/history_listing.hpp"
#include "core/history/history_restore.hpp"
#include "core/history/version_making.hpp"
#include "core/history/version_reading.hpp"
#include "core/project/project_rescan.hpp"
#include "support/fault_fs.hpp"
#include "support/history_fixture.hpp"

namespace vorin::test {
namespace {

std::string doc(const std::string& id, const std::string& body) {
  return "---\nid: " + id + "\ntitle: T\n---\n" + body;
}

const FileList kBook = {{"manuscript/a.md", doc("a1", "alpha\n")},
                        {"manuscript/b.md", doc("b1", "beta\n")},
                        {"manuscript/c.md", doc("c1", "gamma\n")}};

Version version_now(HistoryProject& p) {
  auto made = history_checkpoint(p.history(), CheckpointReason::Manual);
  EXPECT_TRUE(made.ok() && made.value());
  return made.ok() && made.value() ? *made.value() : Version{};
}

void rescan(HistoryProject& p) {
  auto guard = project_lock(*p.project);
  (void)project_rescan(*guard);
}

// The book opened on `fs` with a version made, then a.md given `a_now` and a
// version made again: the first version, which differs from the latest in a.md.
Version one_document_differs(HistoryProject& p, std::shared_ptr<FaultFs> fs, const std::string& a_now) {
  p.open(kBook, std::move(fs));
  const Version old = version_now(p);
  p.touch("manuscript/a.md", a_now);
  rescan(p);
  (void)version_now(p);
  return old;
}

TEST(HistoryRestore, ADocumentComesBackWithItsFrontMatterAsItIsNow) {
  HistoryProject p;
  p.open(kBook);
  const Version old = version_now(p);
  p.touch("manuscript/a.md", "---\nid: a1\ntitle: Newer title\n---\nalpha changed\n");
  rescan(p);
  p.project->history->write_counter->fetch_add(1);
  const auto restored = restore_version(p.history(), old.id, std::string("a1"));
  ASSERT_TRUE(restored.ok()) << restored.error().display();
  ASSERT_TRUE(restored->checkpoint.has_value());
  EXPECT_EQ(restored->checkpoint->reason, CheckpointReason::BeforeRestore);
  ASSERT_TRUE(restored->version.has_value());
  EXPECT_EQ(restored->version->kind, VersionKind::Restore);
  ASSERT_EQ(restored->changed.size(), 1u);
  EXPECT_EQ(restored->changed[0].id, "a1");
  EXPECT_EQ(read_file(p.root() / "manuscript/a.md"), "---\nid: a1\ntitle: Newer title\n---\nalpha\n");

  // The same again: nothing to do.
  const auto again = restore_version(p.history(), old.id, std::string("a1"));
  ASSERT_TRUE(again.ok());
  EXPECT_FALSE(again->checkpoint);
  EXPECT_FALSE(again->version);
  EXPECT_TRUE(again->changed.empty());
}

TEST(HistoryRestore, RefusalsBeforeAnythingChanges) {
  HistoryProject p;
  p.open(kBook);
  const Version old = version_now(p);
  p.touch("manuscript/d.md", doc("d1", "delta\n"));
  rescan(p);
  struct Case {
    std::string name;
    std::string version;
    std::optional<std::string> id;
    AppError error;
  };
  const std::vector<Case> cases = {
      {"unknown version", std::string(40, 'a'), std::nullopt, AppError::not_found("that version")},
      {"not hexadecimal", "zz", std::string("a1"), AppError::not_found("that version")},
      {"unknown document", old.id, std::string("nope"), AppError::not_found("nope")},
      {"a document the version lacks", old.id, std::string("d1"), AppError::not_found("this scene in that version")},
  };
  const auto versions = history_list(p.history(), std::nullopt)->size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto refused = restore_version(p.history(), c.version, c.id);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), c.error);
    EXPECT_EQ(history_list(p.history(), std::nullopt)->size(), versions);
  }
}

TEST(HistoryRestore, TheWholeProjectAsTheVersionHeldIt) {
  HistoryProject p;
  p.open(kBook);
  p.touch(".vorin/recovery/r.md", "old recovery\n");
  const Version old = version_now(p);
  p.touch("manuscript/a.md", doc("a1", "alpha two\n"));
  p.touch("manuscript/new/d.md", doc("d1", "delta\n"));
  p.touch("research/notes/n.md", doc("n1", "note\n"));
  p.touch(".vorin/recovery/r.md", "newer recovery\n");
  rescan(p);
  const auto restored = restore_version(p.history(), old.id, std::nullopt);
  ASSERT_TRUE(restored.ok()) << restored.error().display();
  EXPECT_EQ(read_file(p.root() / "manuscript/a.md"), doc("a1", "alpha\n"));
  EXPECT_FALSE(std::filesystem::exists(p.root() / "manuscript/new"));
  EXPECT_FALSE(std::filesystem::exists(p.root() / "research/notes"));
  EXPECT_TRUE(std::filesystem::exists(p.root() / "research"));
  EXPECT_EQ(read_file(p.root() / ".vorin/recovery/r.md"), "newer recovery\n");
  std::vector<std::string> changed;
  for (const DocChange& change : restored->changed) changed.push_back(change.id);
  EXPECT_EQ(changed, (std::vector<std::string>{"a1"}));
  ASSERT_TRUE(restored->version.has_value());

  // The present is one restore away: the before_restore checkpoint holds it.
  ASSERT_TRUE(restored->checkpoint.has_value());
  const auto back = restore_version(p.history(), restored->checkpoint->id, std::nullopt);
  ASSERT_TRUE(back.ok()) << back.error().display();
  EXPECT_EQ(read_file(p.root() / "manuscript/a.md"), doc("a1", "alpha two\n"));
  EXPECT_EQ(read_file(p.root() / "manuscript/new/d.md"), doc("d1", "delta\n"));
  EXPECT_EQ(read_file(p.root() / "research/notes/n.md"), doc("n1", "note\n"));
}

// The documents a whole restore answers as changed come in binder order (here not
// the order of their names), whether the store took the written bytes or, where a
// restore also brought back a removed file, read the project again.
TEST(HistoryRestore, TheChangedDocumentsOfAWholeRestoreComeInBinderOrder) {
  const FileList book = {{"manuscript/_folder.yaml", "id: ms\ntitle: Manuscript\norder: [c1, a1, b1]\n"},
                         {"manuscript/a.md", doc("a1", "alpha\n")},
                         {"manuscript/b.md", doc("b1", "beta\n")},
                         {"manuscript/c.md", doc("c1", "gamma\n")},
                         {"manuscript/d.md", doc("d1", "delta\n")}};
  struct Case {
    std::string name;
    bool remove_d;
  };
  for (const Case& c : {Case{"each file rewritten in place", false}, Case{"a removed file made again", true}}) {
    SCOPED_TRACE(c.name);
    HistoryProject p;
    p.open(book);
    const Version old = version_now(p);
    p.touch("manuscript/a.md", doc("a1", "alpha two\n"));
    p.touch("manuscript/b.md", doc("b1", "beta two\n"));
    p.touch("manuscript/c.md", doc("c1", "gamma two\n"));
    if (c.remove_d) std::filesystem::remove(p.root() / "manuscript/d.md");
    rescan(p);
    const auto restored = restore_version(p.history(), old.id, std::nullopt);
    ASSERT_TRUE(restored.ok()) << restored.error().display();
    std::vector<std::string> changed;
    for (const DocChange& change : restored->changed) changed.push_back(change.id);
    std::vector<std::string> expected = {"c1", "a1", "b1"};
    if (c.remove_d) expected.push_back("d1");
    EXPECT_EQ(changed, expected);
    auto guard = project_lock(*p.project);
    for (const DocChange& change : restored->changed) {
      EXPECT_EQ(change.hash, guard->store.nodes.at(change.id).doc()->hash) << change.id;
    }
  }
}

// Where one document differs, the restore costs that document: the files the
// latest version holds as the restored one does are not read to be compared.
TEST(HistoryRestore, TheWholeProjectWhereOneDocumentDiffersReadsOnlyThatOne) {
  HistoryProject p;
  auto fs = std::make_shared<FaultFs>();
  const Version old = one_document_differs(p, fs, doc("a1", "alpha two\n"));
  const std::size_t calls_before = fs->calls().size();
  const auto restored = restore_version(p.history(), old.id, std::nullopt);
  ASSERT_TRUE(restored.ok()) << restored.error().display();
  EXPECT_EQ(read_file(p.root() / "manuscript/a.md"), doc("a1", "alpha\n"));
  // Nor read to bring the store up to date: it follows the document from the
  // bytes the restore wrote, as after a save.
  const auto calls = fs->calls();
  for (std::size_t i = calls_before; i < calls.size(); ++i) {
    const FsOp op = calls[i].op;
    if (op != FsOp::Read && op != FsOp::ReadCapped && op != FsOp::ReadRegularCapped &&
        op != FsOp::ReadRegularStamped) {
      continue;
    }
    const std::string name = calls[i].path.filename().string();
    EXPECT_TRUE(name != "b.md" && name != "c.md") << calls[i].path;
  }
  ASSERT_EQ(restored->changed.size(), 1u);
  EXPECT_EQ(restored->changed[0].id, "a1");
  auto guard = project_lock(*p.project);
  EXPECT_EQ(guard->store.nodes.at("a1").doc()->body, "alpha\n");
}

// A file that held another document before the restore is read by the full pass:
// the store holds the document the version put there, under its own id.
TEST(HistoryRestore, AFileThatHeldAnotherDocumentIsReadAgainWhole) {
  HistoryProject p;
  const Version old = one_document_differs(p, std::make_shared<FaultFs>(), doc("z9", "zeta\n"));
  const auto restored = restore_version(p.history(), old.id, std::nullopt);
  ASSERT_TRUE(restored.ok()) << restored.error().display();
  EXPECT_EQ(read_file(p.root() / "manuscript/a.md"), doc("a1", "alpha\n"));
  auto guard = project_lock(*p.project);
  EXPECT_FALSE(guard->store.nodes.contains("z9"));
  ASSERT_TRUE(guard->store.nodes.contains("a1"));
  EXPECT_EQ(guard->store.nodes.at("a1").doc()->body, "alpha\n");
}

// A file the latest version holds as the restored one does, removed by another
// program once the project is locked (as the restore reads the file before it),
// is written back from the version.
TEST(HistoryRestore, AFileRemovedWhileRestoringComesBack) {
  HistoryProject p;
  auto fs = std::make_shared<FaultFs>();
  const Version old = one_document_differs(p, fs, doc("a1", "alpha two\n"));
  const Path a = p.root() / "manuscript/a.md";
  const Path b = p.root() / "manuscript/b.md";
  bool removed = false;  // once, at the first read of a.md, whichever call reads it
  for (const FsOp read : {FsOp::Read, FsOp::ReadCapped, FsOp::ReadRegularCapped, FsOp::ReadRegularStamped}) {
    fs->before_next_at(
        read, [&](const Path& path) { return path == a; },
        [&] {
          if (!std::exchange(removed, true)) std::filesystem::remove(b);
        });
  }
  const auto restored = restore_version(p.history(), old.id, std::nullopt);
  ASSERT_TRUE(restored.ok()) << restored.error().display();
  EXPECT_TRUE(removed);
  EXPECT_EQ(read_file(b), doc("b1", "beta\n"));
  EXPECT_EQ(read_file(p.root() / "manuscript/a.md"), doc("a1", "alpha\n"));
}

TEST(HistoryRestore, FilesTheHistoryDoesNotHoldAsTheyAreNowStay) {
  HistoryProject p;
  p.open(kBook);
  p.touch("research/big.bin", "small then");
  const Version old = version_now(p);
  // Grown past what versions keep: the latest version does not hold it as it is.
  p.touch("research/big.bin", std::string(20 * 1024 * 1024 + 1, 'x'));
  p.touch("manuscript/b.md", doc("b1", "beta two\n"));
  rescan(p);
  ASSERT_TRUE(restore_version(p.history(), old.id, std::nullopt).ok());
  EXPECT_EQ(std::filesystem::file_size(p.root() / "research/big.bin"), 20u * 1024 * 1024 + 1);
  EXPECT_EQ(read_file(p.root() / "manuscript/b.md"), doc("b1", "beta\n"));
}

TEST(HistoryRestore, ALinkedFolderIsNotWrittenThrough) {
  HistoryProject p;
  TempDir outside;
  p.open({{"manuscript/a.md", doc("a1", "alpha\n")}, {"notes/x.md", doc("x1", "x\n")}});
  const Version old = version_now(p);
  std::filesystem::remove_all(p.root() / "notes");
  std::filesystem::create_directory_symlink(outside.path(), p.root() / "notes");
  rescan(p);
  ASSERT_TRUE(restore_version(p.history(), old.id, std::nullopt).ok());
  EXPECT_FALSE(std::filesystem::exists(outside.path() / "x.md"));
}

TEST(HistoryRestore, AFailedWriteRollsBackWhatWasWritten) {
  HistoryProject p;
  auto fs = std::make_shared<FaultFs>();
  p.open(kBook, fs);
  const Version old = version_now(p);
  for (const char* name : {"a", "b", "c"}) {
    write_file(p.root() / (std::string("manuscript/") + name + ".md"), doc(std::string(name) + "1", "changed\n"));
  }
  p.touch("manuscript/d.md", doc("d1", "new\n"));
  rescan(p);
  const Version present = version_now(p);
  // The third write of the restore fails.
  fs->before_next(FsOp::WriteNew, [fs] { fs->before_next(FsOp::WriteNew, [fs] { fs->fail(FsOp::WriteNew, EIO); }); });
  const auto restored = restore_version(p.history(), old.id, std::nullopt);
  ASSERT_FALSE(restored.ok());
  EXPECT_EQ(restored.error().kind(), ErrorKind::Io);
  for (const char* name : {"a", "b", "c"}) {
    EXPECT_EQ(read_file(p.root() / (std::string("manuscript/") + name + ".md")),
              doc(std::string(name) + "1", "changed\n"))
        << name;
  }
  EXPECT_TRUE(std::filesystem::exists(p.root() / "manuscript/d.md"));
  // No restore version; the history still restores.
  EXPECT_EQ(history_list(p.history(), std::nullopt)->front().id, present.id);
  ASSERT_TRUE(restore_version(p.history(), old.id, std::nullopt).ok());
  EXPECT_EQ(read_file(p.root() / "manuscript/c.md"), doc("c1", "gamma\n"));
}

// The tree of the work tree as git reads it, through an index of its own.
std::string work_tree_as_git_reads_it(HistoryProject& p) {
  TempDir index;
  const std::string env = "GIT_INDEX_FILE='" + (index.path() / "index").string() + "' ";
  EXPECT_EQ(run_in(p.root(), env + "git add -A").status, 0);
  return run_in(p.root(), env + "git write-tree").out;
}

std::string tree_of(HistoryProject& p, const std::string& revision) {
  return run_in(p.root(), "git rev-parse '" + revision + "^{tree}'").out;
}

// The version a whole-project restore makes holds the work tree as the restore
// left it, as git itself reads that tree, whatever another program changed before
// or while the restore ran: what it leaves out, the next checkpoint holds.
TEST(HistoryRestore, TheRestoresVersionHoldsTheWorkTreeAsTheRestoreLeftIt) {
  if (!git_available()) GTEST_SKIP() << "git is not installed";
  struct Case {
    std::string name;
    std::function<void(HistoryProject&)> before;  // before the restore begins
    std::function<void(HistoryProject&)> during;  // once the restore reads the document it restores
    bool in_restore_version;                      // what changed is in the restore's own version
  };
  const std::vector<Case> cases = {
      {"nothing else changes", {}, {}, true},
      {"another program changed a document before the restore",
       [](HistoryProject& p) { write_file(p.root() / "manuscript/c.md", doc("c1", "gamma by another program\n")); },
       {}, true},
      {"another program made a file before the restore",
       [](HistoryProject& p) { write_file(p.root() / "research/clip.txt", "a clipping\n"); }, {}, true},
      {"another program removed a document before the restore",
       [](HistoryProject& p) { std::filesystem::remove(p.root() / "manuscript/b.md"); }, {}, true},
      {"another program changed a document while restoring, seen by the watcher", {},
       [](HistoryProject& p) {
         write_file(p.root() / "manuscript/c.md", doc("c1", "gamma while restoring\n"));
         p.project->history->write_counter->fetch_add(1);
       },
       true},
      {"another program changed a document while restoring, not seen yet", {},
       [](HistoryProject& p) { write_file(p.root() / "manuscript/c.md", doc("c1", "gamma unseen\n")); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HistoryProject p;
    auto fs = std::make_shared<FaultFs>();
    const Version old = one_document_differs(p, fs, doc("a1", "alpha two\n"));
    if (c.before) c.before(p);
    bool ran = false;
    const Path a = p.root() / "manuscript/a.md";
    if (c.during) {
      for (const FsOp read : {FsOp::Read, FsOp::ReadCapped, FsOp::ReadRegularCapped, FsOp::ReadRegularStamped}) {
        fs->before_next_at(
            read, [&](const Path& path) { return path == a; },
            [&] {
              if (!std::exchange(ran, true)) c.during(p);
            });
      }
    }
    const auto restored = restore_version(p.history(), old.id, std::nullopt);
    ASSERT_TRUE(restored.ok()) << restored.error().display();
    EXPECT_EQ(ran, static_cast<bool>(c.during));
    EXPECT_EQ(read_file(p.root() / "manuscript/a.md"), doc("a1", "alpha\n"));
    ASSERT_TRUE(restored->version.has_value());
    const std::string after = work_tree_as_git_reads_it(p);
    EXPECT_EQ(tree_of(p, restored->version->id) == after, c.in_restore_version);
    ASSERT_TRUE(history_checkpoint(p.history(), CheckpointReason::Manual).ok());
    EXPECT_EQ(tree_of(p, "HEAD"), after);
  }
}

TEST(HistoryRestore, ReservedAndSafePaths) {
  for (const char* path : {".git", ".git/config", ".VORIN/Recovery/x", ".vorin/cache", ".vorin/ai/m.json"}) {
    EXPECT_TRUE(is_reserved_path(path)) << path;
  }
  for (const char* path : {".gitignore", ".vorin/stats/x", ".vorin/cachex", "manuscript/.git"}) {
    EXPECT_FALSE(is_reserved_path(path)) << path;
  }
  TempDir dir;
  TempDir elsewhere;
  std::filesystem::create_directories(dir.path() / "a/b");
  std::filesystem::create_directory_symlink(elsewhere.path(), dir.path() / "link");
  const ProjectFiles files = project_files_new(make_disk_fs(), dir.path());
  EXPECT_TRUE(is_safe_project_path(files, "a/b/c.md").value());
  EXPECT_FALSE(is_safe_project_path(files, "link/c.md").value());
  EXPECT_FALSE(is_safe_project_path(files, "a/../c.md").value());
  EXPECT_FALSE(is_safe_project_path(files, "a\\c.md").value());
  EXPECT_FALSE(is_safe_project_path(files, "").value());
}

}  // namespace
}  // namespace vorin::test

namespace vorin::test {
namespace {

// A journal left in the project names files the history may not touch: those
// are left alone, the files it may touch are finished, and the journal goes.
TEST(HistoryRestore, AJournalLeftBehindTouchesOnlyWhatARestoreMay) {
  HistoryProject p;
  TempDir outside;
  write_file(outside.path() / "x.md", "outside\n");
  p.open(kBook);
  const Version old = version_now(p);
  p.touch("manuscript/a.md", doc("a1", "alpha two\n"));
  rescan(p);
  const Version present = version_now(p);
  std::filesystem::create_directory_symlink(outside.path(), p.root() / "linked");
  std::filesystem::create_directories(p.root() / ".vorin/local");
  write_file(p.root() / ".vorin/local/restore-journal.json",
             R"({"version": ")" + old.id + R"(", "latest": ")" + present.id +
                 R"(", "paths": ["../escape.md", "linked/x.md", ".git/config", ".vorin/recovery/r.md", "manuscript/a.md"]})");
  p.reopen();
  EXPECT_EQ(read_file(p.root() / "manuscript/a.md"), doc("a1", "alpha\n"));
  EXPECT_EQ(read_file(outside.path() / "x.md"), "outside\n");
  EXPECT_FALSE(std::filesystem::exists(p.root().parent_path() / "escape.md"));
  EXPECT_FALSE(std::filesystem::exists(p.root() / ".vorin/local/restore-journal.json"));
  EXPECT_EQ(history_list(p.history(), std::nullopt)->front().kind, VersionKind::Restore);
}

// A journal that does not read stays for the writer to look at; the project opens.
TEST(HistoryRestore, AJournalThatDoesNotReadIsKept) {
  HistoryProject p;
  std::filesystem::create_directories(p.root() / ".vorin/local");
  write_file(p.root() / ".vorin/local/restore-journal.json", "{not json");
  p.open(kBook);
  EXPECT_EQ(read_file(p.root() / ".vorin/local/restore-journal.json"), "{not json");
  EXPECT_EQ(read_file(p.root() / "manuscript/a.md"), doc("a1", "alpha\n"));
}

}  // namespace
}  // namespace vorin::test
