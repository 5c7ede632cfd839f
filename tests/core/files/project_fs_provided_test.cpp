// The provided behaviour of ProjectFs (atomic writes, renames retried while the
// target is busy), driven through an implementation that fails on request.
#include "core/files/project_fs.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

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

// Drives the renames and atomic writes through a FaultFs, which is told beforehand which operation
// fails, with which errno and how often, and afterwards gives back the calls it saw. Failures have
// to be queued before the call under test, because its tries use them up one by one. Outcomes are
// judged by the returned value or error, the recorded calls and the files left in a fresh TempDir.
// Four delays lie between five tries, which is why a test that needs a lasting busy target queues
// five EBUSY failures.
TEST(ProjectFsProvided, RetryDelays) {
  FaultFs fault;
  EXPECT_EQ(fault.retry_delays(),
            (std::vector<milliseconds>{milliseconds(50), milliseconds(100), milliseconds(150), milliseconds(200)}));
}

TEST(ProjectFsProvided, RenameRetriesWhileTheTargetIsBusy) {
  struct Case {
    std::string name;
    int busy_times;
    int other_error;           // after the busy failures; 0 for none
    int predicate_yes_times;   // -1: always yes
    int tries;
    enum { Renamed, Declined, Busy, Io } outcome;
  };
  const std::vector<Case> cases = {
      {"free target", 0, 0, -1, 1, Case::Renamed},
      {"busy twice", 2, 0, -1, 3, Case::Renamed},
      {"busy through all five tries", 5, 0, -1, 5, Case::Busy},
      {"declined before the third try", 5, 0, 2, 2, Case::Declined},
      {"declined at once", 0, 0, 0, 0, Case::Declined},
      {"another error is not retried", 1, EACCES, -1, 2, Case::Io},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_file(dir / "from", "moved");
    FaultFs fault;
    fault.fail(FsOp::Rename, EBUSY, c.busy_times);
    // Queued behind the busy failures, so it meets the first try after them: with one busy
    // failure, try 1 gets EBUSY, try 2 gets EACCES, and the renaming stops there.
    if (c.other_error) fault.fail(FsOp::Rename, c.other_error);
    int asked = 0;
    // The predicate is asked before each try, the first included. Allowed two yeses, it counts 1,
    // 2, 3 and refuses at 3, so two renames are recorded; allowed none, it refuses before any
    // rename.
    auto result = fault.rename_retrying_while(dir / "from", dir / "to", [&] {
      ++asked;
      return c.predicate_yes_times < 0 || asked <= c.predicate_yes_times;
    });
    const auto tries = fault.calls_of(FsOp::Rename);
    EXPECT_EQ(static_cast<int>(tries.size()), c.tries);
    switch (c.outcome) {
      case Case::Renamed:
        ASSERT_TRUE(result.ok());
        EXPECT_TRUE(*result);
        EXPECT_EQ(read_file(dir / "to"), "moved");
        break;
      case Case::Declined:
        ASSERT_TRUE(result.ok());
        // Declining is a success that holds false, not an error.
        EXPECT_FALSE(*result);
        EXPECT_TRUE(fs::exists(dir / "from"));
        break;
      case Case::Busy:
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind(), ErrorKind::Busy);
        // A busy error names the target; the Io case below names the source instead.
        EXPECT_EQ(result.error().path(), (dir / "to").string());
        break;
      case Case::Io:
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind(), ErrorKind::Io);
        EXPECT_EQ(result.error().path(), (dir / "from").string());
        EXPECT_EQ(result.error().os_error().code, c.other_error);
        break;
    }
  }
}

TEST(ProjectFsProvided, BusyRetriesWaitTheDelaysOfTheTable) {
  TempDir dir;
  write_file(dir / "from", "x");
  FaultFs fault;
  fault.fail(FsOp::Rename, EBUSY, 5);
  auto result = fault.rename_retrying(dir / "from", dir / "to");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().kind(), ErrorKind::Busy);
  const auto tries = fault.calls_of(FsOp::Rename);
  ASSERT_EQ(tries.size(), 5u);
  const auto delays = fault.retry_delays();
  // delays[i - 1] is the wait before tries[i]: at i = 4 the gap must reach the last delay, 200 ms.
  // Only a lower bound is checked, since a waiting thread may wake late.
  for (std::size_t i = 1; i < tries.size(); ++i) {
    EXPECT_GE(tries[i].at - tries[i - 1].at, delays[i - 1]) << "before try " << i + 1;
  }
}

TEST(ProjectFsProvided, AFailedAtomicWriteLeavesTheTargetAsItWas) {
  struct Case {
    std::string name;
    FsOp op;
    int error;
    ErrorKind kind;
    std::string error_path;  // relative to the folder
    std::string target_after;
    bool tmp_left;
  };
  const std::vector<Case> cases = {
      {"temporary write fails", FsOp::WriteNew, ENOSPC, ErrorKind::Io, "a temporary name", "old", false},
      {"rename fails", FsOp::Rename, EXDEV, ErrorKind::Io, "a temporary name", "old", false},
      {"target stays busy", FsOp::Rename, EBUSY, ErrorKind::Busy, "a.md", "old", false},
      // The rename has taken effect; only the folder flush failed.
      {"folder flush fails", FsOp::SyncDir, EIO, ErrorKind::Io, "", "new", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_file(dir / "a.md", "old");
    FaultFs fault;
    // A single EBUSY would be retried and the write would succeed, so it must fail all five tries;
    // the other errors end the write at once.
    fault.fail(c.op, c.error, c.error == EBUSY ? 5 : 1);
    auto written = fault.write_atomic(dir / "a.md", "new");
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().kind(), c.kind);
    // The temporary name is not known beforehand, so its row holds a marker text and the path is
    // checked by its form. An empty error_path stands for the folder itself.
    if (c.error_path == "a temporary name") {
      EXPECT_TRUE(test::is_temp_path_for(written.error().path(), dir / "a.md")) << written.error().path();
    } else {
      EXPECT_EQ(written.error().path(), c.error_path.empty() ? dir.path().string() : (dir / c.error_path).string());
    }
    if (c.kind == ErrorKind::Io) {
      EXPECT_EQ(written.error().os_error().code, c.error);
    }
    EXPECT_EQ(read_file(dir / "a.md"), c.target_after);
    EXPECT_EQ(!test::temp_files_in(dir.path()).empty(), c.tmp_left);
  }
}

TEST(ProjectFsProvided, AtomicWriteFlushesTheFolderAfterTheRename) {
  TempDir dir;
  FaultFs fault;
  ASSERT_TRUE(fault.write_atomic(dir / "a.md", "text").ok());
  std::vector<FsOp> ops;
  std::vector<fs::path> paths;
  for (const auto& call : fault.calls()) {
    ops.push_back(call.op);
    paths.push_back(call.path);
  }
  EXPECT_EQ(ops, (std::vector<FsOp>{FsOp::WriteNew, FsOp::Rename, FsOp::SyncDir}));
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_TRUE(test::is_temp_path_for(paths[0], dir / "a.md")) << paths[0];
  // The rename is recorded under its source, so equal paths show that the file just written is the
  // one moved into place.
  EXPECT_EQ(paths[1], paths[0]);
  EXPECT_EQ(paths[2], dir.path());
  EXPECT_EQ(read_file(dir / "a.md"), "text");
}

}  // namespace
}  // namespace vorin
