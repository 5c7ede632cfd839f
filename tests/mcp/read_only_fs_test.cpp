/*
 * Checks the file layer that make_read_only_fs returns: calls that would change the disk fail with
 * one common error, and reads give the bytes of regular files only, up to a cap. Both tests run a
 * table of cases against a temporary folder. The first compares a fingerprint of the tree from
 * before its calls with one from after them; the second reads each file alone and again in a batch
 * and expects the same outcome.
 */
#include "mcp/read_only_fs.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include "support/mcp_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin::mcp {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(ReadOnlyProjectFs, RefusesEveryChangeAndLeavesTheDiskAsItWas) {
  TempDir dir;
  test::write_file(dir / "a.md", "text");
  fs::create_directory(dir / "empty");
  fs::create_symlink(dir / "a.md", dir / "link");
  const std::string before = test::tree_fingerprint(dir.path());
  auto store = make_read_only_fs();
  struct Case {
    const char* what;
    std::function<FsStatus()> run;
  };
  const std::vector<Case> cases = {
      {"write_new", [&] { return store->write_new(dir / "new.md", "x"); }},
      {"append", [&] { return store->append(dir / "a.md", "x"); }},
      {"rename", [&] { return store->rename(dir / "a.md", dir / "b.md"); }},
      {"create_dir_all", [&] { return store->create_dir_all(dir / "x/y"); }},
      {"remove_file", [&] { return store->remove_file(dir / "a.md"); }},
      {"remove_dir", [&] { return store->remove_dir(dir / "empty"); }},
      {"remove_link", [&] { return store->remove_link(dir / "link"); }},
      {"sync_dir", [&] { return store->sync_dir(dir.path()); }},
      {"watch", [&]() -> FsStatus {
         auto handle = store->watch(dir.path(), [](WatchBatch) {});
         // watch gives a handle, not a status. A granted watch is turned into an ok status here so
         // that the common check below fails on it.
         if (handle) return {};
         return handle.error();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = c.run();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, EACCES);
    EXPECT_EQ(result.error().text, "vorin-mcp is read-only");
  }
  // The error names the temporary file beside a.md and not a.md itself: an atomic write begins
  // with that file, and this first step is already refused.
  const Status atomic = store->write_atomic(dir / "a.md", "new");
  ASSERT_FALSE(atomic.ok());
  EXPECT_TRUE(test::is_temp_path_for(atomic.error().path(), dir / "a.md")) << atomic.error().path();
  EXPECT_EQ(atomic.error().os_error().text, "vorin-mcp is read-only");
  EXPECT_FALSE(store->rename_retrying(dir / "a.md", dir / "c.md").ok());
  // When the condition says no, the answer is a success holding false, since no rename was tried
  // that could be refused.
  const auto declined = store->rename_retrying_while(dir / "a.md", dir / "c.md", [] { return false; });
  ASSERT_TRUE(declined.ok());
  EXPECT_FALSE(*declined);
  EXPECT_EQ(test::tree_fingerprint(dir.path()), before);
}

TEST(ReadOnlyProjectFs, ReadsOnlyRegularFilesUpToTheCap) {
  TempDir dir;
  test::write_file(dir / "a.md", "0123456789");
  fs::create_symlink(dir / "a.md", dir / "link.md");
  fs::create_directory(dir / "folder.md");
  ASSERT_EQ(::mkfifo((dir / "fifo.md").c_str(), 0600), 0);
  auto store = make_read_only_fs();
  struct Case {
    const char* name;
    std::uint64_t cap;
    std::optional<std::string> bytes;  // none: "not a regular file"
  };
  // With a cap of 4 the read returns five bytes, one more than the cap, which lets a caller tell a
  // file that is too large from one that just fits.
  const std::vector<Case> cases = {
      {"a.md", 100, "0123456789"},
      {"a.md", 4, "01234"},
      {"link.md", 100, std::nullopt},
      {"folder.md", 100, std::nullopt},
      {"fifo.md", 100, std::nullopt},
      {"missing.md", 100, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = store->read_regular_capped(dir / c.name, c.cap);
    // The same file read with others of its folder, the folder opened once.
    const auto together = store->read_regular_stamped_in(dir.path(), {"a.md", c.name, "missing.md"}, c.cap);
    ASSERT_EQ(together.size(), 3u);
    if (c.bytes) {
      ASSERT_TRUE(read.ok());
      EXPECT_EQ(*read, *c.bytes);
      ASSERT_TRUE(together[1].ok());
      EXPECT_EQ(together[1]->bytes, *c.bytes);
    } else {
      ASSERT_FALSE(read.ok());
      EXPECT_EQ(read.error().text, "not a regular file");
      ASSERT_FALSE(together[1].ok());
      EXPECT_EQ(together[1].error().text, "not a regular file");
    }
    EXPECT_FALSE(together[2].ok());
  }
}

}  // namespace
}  // namespace vorin::mcp
