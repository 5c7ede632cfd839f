/*
 * Drives the project_files functions on a temporary folder through a FaultFs, which logs calls and
 * can make a chosen operation fail. A relative path is checked component by component before use;
 * a recorded change that succeeds leaves a mark in own_writes, from which is_own_write later tells
 * the program's own change from somebody else's. The tests compare the disk, that record, the two
 * counters and the call log with what they expect. Time comes from a clock moved by hand, so the
 * 5-second life of a mark is tested without waiting.
 */
#include "core/files/project_files.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "core/values/content_hash.hpp"
#include "support/fault_fs.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;
using test::FaultFs;
using test::FsOp;
using test::read_file;
using test::TempDir;
using test::write_file;
using std::chrono::milliseconds;

// A project over a fault-injecting disk with a clock the test moves by hand.
struct Project {
  TempDir dir;
  std::shared_ptr<FaultFs> fault = std::make_shared<FaultFs>();
  // Built from `fault` and `dir`, so both have to be declared above it: members are initialised in
  // declaration order.
  ProjectFiles files = project_files_new(fault, dir.path());
  std::chrono::steady_clock::time_point now{};

  Project() {
    // The clock reads `now` through `this`, so a copied or moved Project would keep a clock tied
    // to the old object. The tests build each one in place.
    files.own_writes.clock = [this] { return now; };
  }
  fs::path abs(std::string_view rel) const { return dir / rel; }
  bool own(std::string_view rel) { return is_own_write(files.own_writes, *fault, abs(rel)); }
  std::uint64_t writes() const { return files.write_counter->load(); }
  std::uint64_t folder_ops() const { return files.folder_op_counter->load(); }
};

TEST(ProjectFiles, ResolveChecksEveryComponent) {
  Project p;
  struct Case {
    std::string rel;
    std::string resolved;  // relative to the root; "!" for a refusal
  };
  // The two names with a NUL byte pass their length, since a plain literal would end at the NUL
  // and leave just "a". The 10 counts `a`, the NUL and the eight bytes of `/../../x`.
  const std::vector<Case> cases = {
      {"", ""},
      {"vorin.yaml", "vorin.yaml"},
      {"manuscript/chapter-1.md", "manuscript/chapter-1.md"},
      {".vorin/stats", ".vorin/stats"},
      {"notes/a:b.md", "notes/a:b.md"},     // the lenient check lets a colon through
      {"notes/a\\b.md", "notes/a\\b.md"},   // a backslash is an ordinary byte in a name here
      {"...", "..."},
      {"a//b", "!"},
      {"/a", "!"},
      {"/etc/passwd", "!"},
      {"a/", "!"},
      {"/", "!"},
      {"a/../b", "!"},
      {"..", "!"},
      {"../outside", "!"},
      {".", "!"},
      {"a/./b", "!"},
      {std::string("a\0/../../x", 10), "!"},
      {std::string("a\0b", 3), "!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rel);
    auto resolved = project_files_resolve(p.files, c.rel);
    if (c.resolved == "!") {
      ASSERT_FALSE(resolved.ok());
      EXPECT_EQ(resolved.error().kind(), ErrorKind::Invalid);
      EXPECT_EQ(resolved.error().message(), "unsafe project path " + c.rel);
      // A refused path reaches no file operation.
      EXPECT_FALSE(project_files_write_recorded(p.files, c.rel, "x").ok());
      EXPECT_FALSE(project_files_read(p.files, c.rel).ok());
      EXPECT_FALSE(project_files_rename(p.files, "a", c.rel).ok());
      // One Project serves the whole table, so an empty call log here also shows that resolving
      // the accepted paths before it reached no file operation.
      EXPECT_TRUE(p.fault->calls().empty());
    } else {
      ASSERT_TRUE(resolved.ok()) << resolved.error().display();
      // An empty path stands for the root itself. Joining it with `/` would add a trailing
      // separator, and a std::filesystem path with one does not compare equal to the path without.
      EXPECT_EQ(*resolved, c.resolved.empty() ? p.dir.path() : p.dir / c.resolved);
    }
  }
  EXPECT_EQ(p.writes(), 0u);
  EXPECT_EQ(p.folder_ops(), 0u);
  EXPECT_EQ(project_files_abs_path(p.files, "a//b/"), p.dir / "a/b");
  EXPECT_EQ(project_files_display_path("manuscript/a.md"), "manuscript/a.md");
}

TEST(ProjectFiles, OwnWritesAreRecognisedForFiveSeconds) {
  struct Case {
    std::string name;
    std::function<void(Project&)> act;  // after the program's own change to "a.md"
    // Added to the clock after `act` has run, on top of time that `act` itself adds. In the case
    // asked 6 s after the first write, 3000 ms pass in `act` and 3000 ms here, so the second write
    // is only 3 s old. A mark counts while its age is below 5000 ms: 4999 still does, 5000 no
    // longer.
    milliseconds later;
    bool own;
  };
  const std::vector<Case> cases = {
      {"just written", [](Project&) {}, milliseconds(0), true},
      {"asked twice", [](Project& p) { (void)p.own("a.md"); }, milliseconds(10), true},
      {"4.999 s later", [](Project&) {}, milliseconds(4999), true},
      {"5 s later", [](Project&) {}, milliseconds(5000), false},
      {"changed by an editor", [](Project& p) { write_file(p.abs("a.md"), "their text"); }, milliseconds(0),
       false},
      {"written twice, then the first text put back by an editor",
       [](Project& p) {
         ASSERT_TRUE(project_files_write_recorded(p.files, "a.md", "second").ok());
         // This is the first text again, once the program's own. The second write replaced that
         // mark, so the file no longer matches what is recorded.
         write_file(p.abs("a.md"), "mine");
       },
       milliseconds(0), false},
      {"written twice", [](Project& p) { ASSERT_TRUE(project_files_write_recorded(p.files, "a.md", "second").ok()); },
       milliseconds(0), true},
      {"written again 3 s later, asked 6 s after the first",
       [](Project& p) {
         p.now += milliseconds(3000);
         ASSERT_TRUE(project_files_write_recorded(p.files, "a.md", "second").ok());
       },
       milliseconds(3000), true},
      {"written again 3 s later, asked 5 s after the second",
       [](Project& p) {
         p.now += milliseconds(3000);
         ASSERT_TRUE(project_files_write_recorded(p.files, "a.md", "second").ok());
       },
       milliseconds(5000), false},
      {"removed by an editor", [](Project& p) { fs::remove(p.abs("a.md")); }, milliseconds(0), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Project p;
    ASSERT_TRUE(project_files_write_recorded(p.files, "a.md", "mine").ok());
    c.act(p);
    p.now += c.later;
    EXPECT_EQ(p.own("a.md"), c.own);
    EXPECT_FALSE(p.own("b.md"));
    EXPECT_LE(own_write_entries(p.files.own_writes).size(), 1u);
  }
}

TEST(ProjectFiles, EachChangeIsRecordedAndCounted) {
  struct Case {
    std::string name;
    std::function<Status(Project&)> act;
    // Compared in order, so a rename has to list the old path as removed ahead of the new path's
    // mark.
    std::vector<std::pair<std::string, OwnMark>> record;  // after the change
    std::uint64_t writes;
    // A folder removal or a rename adds 2, even a rename of a plain file, and the failure table
    // below expects the same 2 when they fail. Creating a folder adds 0.
    std::uint64_t folder_ops;
  };
  const std::string small(10, 's');
  // Big enough that a rename records the new path just as present; the 10-byte file is recorded by
  // its content instead.
  const std::string large(2 * 1024 * 1024, 'l');
  const std::vector<Case> cases = {
      {"recorded write", [](Project& p) { return project_files_write_recorded(p.files, "new.md", "text"); },
       {{"new.md", OwnMark::content_of("text")}}, 1, 0},
      {"unrecorded write", [](Project& p) { return project_files_write_atomic(p.files, ".vorin/stats", "row"); },
       {}, 0, 0},
      {"file removal", [](Project& p) { return project_files_remove_file(p.files, "small.md"); },
       {{"small.md", OwnMark::removed()}}, 1, 0},
      {"link removal", [](Project& p) { return project_files_remove_link(p.files, "link"); },
       {{"link", OwnMark::removed()}}, 1, 0},
      {"folder removal", [](Project& p) { return project_files_remove_dir(p.files, "empty"); },
       {{"empty", OwnMark::removed()}}, 0, 2},
      {"folder creation", [](Project& p) { return project_files_create_dir_all(p.files, "x/y"); },
       {{"x/y", OwnMark::present()}}, 0, 0},
      {"rename of a small file", [](Project& p) { return project_files_rename(p.files, "small.md", "moved.md"); },
       {{"small.md", OwnMark::removed()}, {"moved.md", OwnMark::content_of(small)}}, 1, 2},
      {"rename of a 2 MiB file", [](Project& p) { return project_files_rename(p.files, "large.md", "moved.md"); },
       {{"large.md", OwnMark::removed()}, {"moved.md", OwnMark::present()}}, 1, 2},
      {"rename of a folder", [](Project& p) { return project_files_rename(p.files, "empty", "renamed"); },
       {{"empty", OwnMark::removed()}, {"renamed", OwnMark::present()}}, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Project p;
    write_file(p.abs("small.md"), small);
    write_file(p.abs("large.md"), large);
    fs::create_directory(p.abs("empty"));
    fs::create_directory(p.abs(".vorin"));
    fs::create_symlink(p.abs("small.md"), p.abs("link"));
    auto done = c.act(p);
    ASSERT_TRUE(done.ok()) << done.error().display();
    const std::vector<OwnWrite> recorded = own_write_entries(p.files.own_writes);
    ASSERT_EQ(recorded.size(), c.record.size());
    EXPECT_EQ(p.files.own_writes.by_path.size(), c.record.size());
    for (std::size_t i = 0; i < c.record.size(); ++i) {
      EXPECT_EQ(recorded[i].path, p.abs(c.record[i].first));
      EXPECT_EQ(recorded[i].mark, c.record[i].second);
      EXPECT_TRUE(p.own(c.record[i].first));
    }
    EXPECT_EQ(p.writes(), c.writes);
    EXPECT_EQ(p.folder_ops(), c.folder_ops);
  }
}

TEST(ProjectFiles, FailedChangesAreNeitherRecordedNorCounted) {
  struct Case {
    std::string name;
    // Unused when `error` is 0: the "removed as a link" case injects nothing and relies on
    // remove_link itself refusing a regular file.
    FsOp op;
    int error;
    std::function<Status(Project&)> act;
    ErrorKind kind;
    // The path the error must name. A write fails on its temporary file, whose name is checked
    // with is_temp_path_for. A busy rename names the destination b.md, while a rename across
    // devices (EXDEV) names the source a.md.
    std::string error_path;
    std::uint64_t folder_ops;
  };
  const std::vector<Case> cases = {
      {"write", FsOp::WriteNew, ENOSPC, [](Project& p) { return project_files_write_recorded(p.files, "a.md", "x"); },
       ErrorKind::Io, "a temporary name", 0},
      {"removal", FsOp::RemoveFile, EACCES, [](Project& p) { return project_files_remove_file(p.files, "a.md"); },
       ErrorKind::Io, "a.md", 0},
      {"a file removed as a link", FsOp::Watch, 0, [](Project& p) { return project_files_remove_link(p.files, "a.md"); },
       ErrorKind::Io, "a.md", 0},
      {"folder removal", FsOp::RemoveDir, ENOTEMPTY, [](Project& p) { return project_files_remove_dir(p.files, "d"); },
       ErrorKind::Io, "d", 2},
      {"busy rename", FsOp::Rename, EBUSY, [](Project& p) { return project_files_rename(p.files, "a.md", "b.md"); },
       ErrorKind::Busy, "b.md", 2},
      {"rename", FsOp::Rename, EXDEV, [](Project& p) { return project_files_rename(p.files, "a.md", "b.md"); },
       ErrorKind::Io, "a.md", 2},
      {"folder creation", FsOp::CreateDirAll, EACCES,
       [](Project& p) { return project_files_create_dir_all(p.files, "d/e"); }, ErrorKind::Io, "d/e", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Project p;
    write_file(p.abs("a.md"), "a");
    fs::create_directory(p.abs("d"));
    if (c.error) p.fault->fail(c.op, c.error, c.error == EBUSY ? 5 : 1);
    auto done = c.act(p);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().kind(), c.kind);
    if (c.error_path == "a temporary name") {
      EXPECT_TRUE(test::is_temp_path_for(done.error().path(), p.abs("a.md"))) << done.error().path();
    } else {
      EXPECT_EQ(done.error().path(), p.abs(c.error_path).string());
    }
    // A mark left by a failed change could make another program's later change pass as our own.
    EXPECT_TRUE(own_write_entries(p.files.own_writes).empty());
    EXPECT_EQ(p.writes(), 0u);
    EXPECT_EQ(p.folder_ops(), c.folder_ops);
  }
}

TEST(ProjectFiles, ReadsAndListings) {
  Project p;
  write_file(p.abs("a.md"), "text");
  fs::create_directory(p.abs("folder"));
  write_file(p.abs("folder/b.md"), "b");
  write_file(p.abs("folder/a.md"), "a");

  EXPECT_EQ(project_files_read(p.files, "a.md").value(), "text");
  EXPECT_EQ(project_files_read_opt(p.files, "a.md").value(), std::optional<std::string>("text"));
  // read_opt turns a missing file into an empty optional, while project_files_read reports it as
  // an ENOENT error further down. Busy and I/O failures stay errors in read_opt too.
  EXPECT_EQ(project_files_read_opt(p.files, "missing.md").value(), std::nullopt);
  EXPECT_EQ(project_files_list_names(p.files, "folder").value(), (std::vector<std::string>{"a.md", "b.md"}));
  EXPECT_EQ(project_files_list_names(p.files, "").value(), (std::vector<std::string>{"a.md", "folder"}));
  EXPECT_TRUE(project_files_stat(p.files, "folder").value()->is_dir);
  EXPECT_FALSE(project_files_stat(p.files, "missing").value().has_value());
  EXPECT_FALSE(project_files_is_link(p.files, "a.md").value());

  struct Case {
    std::string name;
    int error;
    ErrorKind kind;
  };
  const std::vector<Case> failures = {{"busy", EBUSY, ErrorKind::Busy}, {"other", EIO, ErrorKind::Io}};
  for (const auto& c : failures) {
    SCOPED_TRACE(c.name);
    p.fault->fail(FsOp::Read, c.error);
    auto read = project_files_read_opt(p.files, "a.md");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().kind(), c.kind);
    EXPECT_EQ(read.error().path(), p.abs("a.md").string());
  }
  auto missing = project_files_read(p.files, "missing.md");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind(), ErrorKind::Io);
  EXPECT_EQ(missing.error().os_error().code, ENOENT);
  EXPECT_EQ(project_files_list_dir(p.files, "a.md").error().os_error().code, ENOTDIR);

  // A folder's files read together answer as each read alone, an unsafe name included.
  for (const std::string folder : {"", "folder", "missing", "a.md"}) {
    SCOPED_TRACE(folder);
    // A mix of outcomes: in the root, a.md is a file, b.md and nothing.md are missing, ".." is
    // refused and "folder" is a directory. Each name has its own result at its own index, so one
    // bad name must not spoil its neighbours.
    const std::vector<std::string> names = {"a.md", "b.md", "..", "nothing.md", "folder"};
    const auto together = project_files_read_regular_stamped_in(p.files, folder, names);
    ASSERT_EQ(together.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(names[i]);
      // The root's empty name is left off, because "/a.md" would be refused for its leading slash.
      const auto alone = project_files_read_regular_stamped(p.files, folder.empty() ? names[i] : folder + "/" + names[i]);
      ASSERT_EQ(together[i].ok(), alone.ok());
      if (alone.ok()) {
        EXPECT_EQ(together[i].value().bytes, alone.value().bytes);
      } else {
        EXPECT_EQ(together[i].error().display(), alone.error().display());
      }
    }
  }
}

TEST(ProjectFiles, CreateDirsSyncedFlushesTheParentOfEachNewFolder) {
  Project p;
  fs::create_directory(p.abs("a"));
  ASSERT_TRUE(project_files_create_dirs_synced(p.files, "a/b/c").ok());
  EXPECT_TRUE(fs::is_directory(p.abs("a/b/c")));
  std::vector<fs::path> synced;
  for (const auto& call : p.fault->calls_of(FsOp::SyncDir)) synced.push_back(call.path);
  // Deepest first: a/b holds the new c, then a holds the new b. The root is not flushed, because a
  // was there already and so the root gained no entry.
  EXPECT_EQ(synced, (std::vector<fs::path>{p.abs("a/b"), p.abs("a")}));
  EXPECT_TRUE(p.own("a/b/c"));

  Project top;
  ASSERT_TRUE(project_files_create_dirs_synced(top.files, "x").ok());
  ASSERT_EQ(top.fault->calls_of(FsOp::SyncDir).size(), 1u);
  EXPECT_EQ(top.fault->calls_of(FsOp::SyncDir)[0].path, top.dir.path());

  // The flush of x, which holds y, comes first and fails. The error names x, the folder being
  // flushed, and not x/y. The created folders are left in place rather than rolled back.
  Project failing;
  failing.fault->fail(FsOp::SyncDir, EIO);
  auto done = project_files_create_dirs_synced(failing.files, "x/y");
  ASSERT_FALSE(done.ok());
  EXPECT_EQ(done.error().path(), failing.abs("x").string());
  EXPECT_TRUE(fs::is_directory(failing.abs("x/y")));
}

TEST(OwnWrites, PathsCompareAsPaths) {
  struct Case {
    std::string a, b;
    bool same;
  };
  const std::vector<Case> cases = {
      {"/p/a.md", "/p/a.md", true},  {"/p/a.md", "/p//a.md", true}, {"/p/a.md", "/p/./a.md", true},
      {"/p/dir", "/p/dir/", true},   {"/p/a.md", "/p/b.md", false}, {"/p/a.md", "p/a.md", false},
      {"/p/x/../a.md", "/p/a.md", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " vs " + c.b);
    // Doubled slashes, `.` parts and a trailing slash make no difference, but `..` is kept as it
    // stands: if x is a link, /p/x/../a.md can be a different file from /p/a.md.
    EXPECT_EQ(same_path(c.a, c.b), c.same);
    // The record keys its entries the same way: a second spelling replaces the first.
    OwnWrites record;
    record_own_write(record, c.a, OwnMark::present());
    record_own_write(record, c.b, OwnMark::removed());
    const std::vector<OwnWrite> entries = own_write_entries(record);
    EXPECT_EQ(entries.size(), c.same ? 1u : 2u);
    EXPECT_EQ(record.by_path.size(), entries.size());
    // The later mark either replaces the first or follows it, so `removed` is at the back with one
    // entry or two.
    EXPECT_EQ(entries.back().mark, OwnMark::removed());
  }
}

// A file saved every second for minutes, with nobody asking in between, keeps
// only what the last 5 seconds recorded.
TEST(OwnWrites, ASavedAgainAndAgainFileKeepsOnlyItsRecentRecordings) {
  Project p;
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(project_files_write_recorded(p.files, "a.md", "text " + std::to_string(i)).ok());
    p.now += milliseconds(1000);
  }
  // The last write falls at 299 s, when the recordings from 295 to 299 s are under 5 s old and the
  // one from 294 s is exactly 5 s old and expired. That leaves 5 here, though the path has a
  // single entry.
  EXPECT_LE(p.files.own_writes.due.size(), 5u);
  EXPECT_EQ(own_write_entries(p.files.own_writes).size(), 1u);
  EXPECT_TRUE(p.own("a.md"));  // the last save, a second ago
}

TEST(OwnWrites, RemovedAndPresentMarksFollowTheFileSystem) {
  Project p;
  write_file(p.abs("a.md"), "x");
  ASSERT_TRUE(project_files_remove_file(p.files, "a.md").ok());
  EXPECT_TRUE(p.own("a.md"));
  write_file(p.abs("a.md"), "recreated by a sync tool");
  // The clock has not moved, so the mark is still fresh; the answer is false because something
  // exists at a path recorded as removed.
  EXPECT_FALSE(p.own("a.md"));

  ASSERT_TRUE(project_files_create_dir_all(p.files, "d").ok());
  EXPECT_TRUE(p.own("d"));
  fs::remove(p.abs("d"));
  EXPECT_FALSE(p.own("d"));

  // A failed look at the path is no proof of our own change.
  ASSERT_TRUE(project_files_create_dir_all(p.files, "e").ok());
  // The folder is there and its mark is fresh, so the injected Stat failure alone decides the
  // answer, and the change is treated as somebody else's.
  p.fault->fail(FsOp::Stat, EIO);
  EXPECT_FALSE(p.own("e"));
}

}  // namespace
}  // namespace vorin
