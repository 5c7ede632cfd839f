// The rescan driver on an open project: change records, the pending flag and
// the tree generation.

#include "core/project/project_rescan.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "core/files/disk_fs.hpp"
#include "core/project/rescan_memo.hpp"
#include "support/fault_fs.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using test::TempDir;
using test::write_file;

TEST(ProjectRescan, OutsideChangesBecomeRecords) {
  TempDir dir;
  test::write_project(dir.path(), {{"manuscript/a.md", "---\nid: doca\n---\nOne.\n"},
                                   {"manuscript/b.md", "---\nid: docb\n---\nTwo.\n"}});
  auto project = test::open_for_test(dir.path());
  auto guard = project_lock(*project);
  EXPECT_TRUE(project_rescan_and_diff(*guard).empty());

  write_file(dir / "manuscript/a.md", "---\nid: doca\n---\nOne more.\n");
  std::filesystem::remove(dir / "manuscript/b.md");
  write_file(dir / "manuscript/c.md", "New.\n");
  // Written a while ago: a file still being written gets its id later.
  std::filesystem::last_write_time(dir / "manuscript/c.md",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::seconds(10));
  auto changes = project_rescan_and_diff(*guard);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0], ExternalChange(DocModified{"doca", guard->store.nodes.at("doca").doc()->hash}));
  EXPECT_EQ(changes[1], ExternalChange(DocRemoved{"docb"}));
  EXPECT_EQ(changes[2], ExternalChange(TreeChanged{}));
  EXPECT_EQ(external_change_event(changes[1]).payload, "{\"kind\":\"doc_removed\",\"id\":\"docb\"}");
  EXPECT_EQ(guard->tree_generation, 2u);
  EXPECT_FALSE(guard->rescan_pending);
  EXPECT_EQ(test::read_file(dir / "manuscript/c.md").substr(0, 8), "---\nid: ");

  // Without the manuscript every pass fails and the last view stays.
  std::filesystem::remove_all(dir / "manuscript");
  NodeStore before = guard->store;
  EXPECT_TRUE(project_rescan_and_diff(*guard).empty());
  EXPECT_TRUE(guard->rescan_pending);
  EXPECT_EQ(guard->store, before);
  EXPECT_EQ(guard->tree_generation, 2u);
  EXPECT_TRUE(project_poll_changes(*guard).empty());
}

TEST(ProjectRescan, LookupRescansWhilePending) {
  TempDir dir;
  test::write_project(dir.path(), {});
  auto project = test::open_for_test(dir.path());
  auto guard = project_lock(*project);
  write_file(dir / "manuscript/late.md", "---\nid: late1\n---\n");
  EXPECT_FALSE(project_find_node(*guard, "late1").ok());
  guard->rescan_pending = true;
  ASSERT_TRUE(project_find_node(*guard, "late1").ok());
  EXPECT_EQ(project_find_node(*guard, "late1").value()->path, "manuscript/late.md");
}

}  // namespace
}  // namespace vorin

namespace vorin {
namespace {

// The stamp of a file as the disk layer lists it.
FileStamp stamp_of(const std::filesystem::path& path) {
  DiskFs disk;
  auto entry = disk.stat(path);
  if (!entry.ok() || !entry.value() || !entry.value()->stamp) return {};
  return *entry.value()->stamp;
}

// Waits until a read starting now may be remembered for every file listed.
void wait_until_settled(const std::vector<std::filesystem::path>& paths) {
  for (int tries = 0; tries < 100; ++tries) {
    bool settled = true;
    for (const auto& path : paths) {
      settled = settled && stamp_vouches_for_read(stamp_of(path), std::chrono::system_clock::now());
    }
    if (settled) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::size_t stamped_reads(const test::FaultFs& fs) { return fs.calls_of(test::FsOp::ReadRegularStamped).size(); }

TEST(ProjectRescan, ReadsOnlyFilesWhoseStampMoved) {
  TempDir dir;
  test::write_project(dir.path(), {{"manuscript/a.md", "---\nid: doca\n---\nOne.\n"},
                                   {"manuscript/b.md", "---\nid: docb\n---\nTwo.\n"},
                                   {"manuscript/part/_folder.yaml", "id: part1\ntitle: Part\norder: [docc]\n"},
                                   {"manuscript/part/c.md", "---\nid: docc\n---\nThree.\n"}});
  wait_until_settled({dir / "manuscript/a.md", dir / "manuscript/b.md", dir / "manuscript/part/_folder.yaml",
                      dir / "manuscript/part/c.md"});
  auto fs = std::make_shared<test::FaultFs>();
  fs->pass_stamps();
  auto project = test::open_for_test_with_fs(fs, dir.path());
  auto guard = project_lock(*project);
  const NodeStore opened = guard->store;
  const std::size_t reads_before = stamped_reads(*fs);
  EXPECT_EQ(reads_before, 4u);

  // Nothing changed: the same tree, without a read.
  EXPECT_TRUE(project_rescan_and_diff(*guard).empty());
  EXPECT_EQ(guard->store, opened);
  EXPECT_EQ(stamped_reads(*fs), reads_before);

  // Changed in place behind the program, with its size and modification time put
  // back: only the change time tells, and it is enough.
  const auto a = dir / "manuscript/a.md";
  const FileStamp before = stamp_of(a);
  {
    std::fstream file(a, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(std::string("---\nid: doca\n---\n").size()));
    file << "Won.";
  }
  const struct timespec times[2] = {{0, UTIME_OMIT},
                                    {static_cast<time_t>(before.modified_ns / 1'000'000'000),
                                     static_cast<long>(before.modified_ns % 1'000'000'000)}};
  ASSERT_EQ(::utimensat(AT_FDCWD, a.c_str(), times, 0), 0);
  const FileStamp after = stamp_of(a);
  ASSERT_EQ(after.size, before.size);
  ASSERT_EQ(after.modified_ns, before.modified_ns);
  ASSERT_EQ(after.inode, before.inode);

  auto changes = project_rescan_and_diff(*guard);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], ExternalChange(DocModified{"doca", guard->store.nodes.at("doca").doc()->hash}));
  EXPECT_EQ(guard->store.nodes.at("doca").doc()->body, "Won.\n");
  EXPECT_EQ(stamped_reads(*fs), reads_before + 1);
  EXPECT_EQ(fs->calls_of(test::FsOp::ReadRegularStamped).back().path, a);

  // A file replaced by another of the same size and modification time is a new file.
  const auto c = dir / "manuscript/part/c.md";
  const auto c_time = std::filesystem::last_write_time(c);
  write_file(dir / "manuscript/part/c.new", "---\nid: docc\n---\nThree!\n");
  std::filesystem::last_write_time(dir / "manuscript/part/c.new", c_time);
  std::filesystem::rename(dir / "manuscript/part/c.new", c);
  EXPECT_EQ(project_rescan_and_diff(*guard).size(), 1u);
  EXPECT_EQ(guard->store.nodes.at("docc").doc()->body, "Three!\n");
  EXPECT_EQ(guard->store.nodes.at("doca").doc()->body, "Won.\n");
}

// The memo never vouches for a read that began within one tick of the file's last change.
TEST(ProjectRescan, StampsVouchOnlyForReadsAfterTheTick) {
  const auto at = [](std::int64_t ns) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::nanoseconds(ns)));
  };
  constexpr std::int64_t kSecond = 1'000'000'000;
  FileStamp fine{1, 2, 3, 100 * kSecond + 5, 100 * kSecond + 7};
  FileStamp whole{1, 2, 3, 100 * kSecond, 100 * kSecond};
  struct Case {
    FileStamp stamp;
    std::int64_t read_start;
    bool vouches;
  } cases[] = {
      {fine, 100 * kSecond + 7, false},
      {fine, 100 * kSecond + 50'000'000, false},
      {fine, 100 * kSecond + 200'000'000, true},
      {whole, 101 * kSecond, false},
      {whole, 102 * kSecond, false},
      {whole, 103 * kSecond, true},
      // A change time later than the modification time counts.
      {FileStamp{1, 2, 3, 90 * kSecond + 1, 100 * kSecond + 1}, 100 * kSecond + 50'000'000, false},
  };
  for (const Case& c : cases) EXPECT_EQ(stamp_vouches_for_read(c.stamp, at(c.read_start)), c.vouches);
}

}  // namespace
}  // namespace vorin
