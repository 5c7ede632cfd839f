/*
 * Exercises DiskFs against real folders, links, FIFOs and child processes, comparing its answers
 * with what the standard library and lstat report. Two kinds of handle appear: a plain DiskFs, and
 * one bound to a project root by within_root(), which refuses links below that root and clears a
 * folder's stale temporary files on its first write there. Most tests walk a table of cases inside
 * a fresh TempDir. Error code 0 stands for an error worded by the program itself, while other
 * codes are errno values.
 */
#include "core/files/disk_fs.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <functional>
#include <limits>

#include "support/mcp_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::TempDir;
using test::write_file;

// The extra byte is how a caller can tell a file over the cap from one that just fits: with a cap
// of 10, a 10-byte file gives 10 bytes and an 11-byte file gives 11.
TEST(DiskFs, ReadCappedReadsAtMostOneByteBeyondTheCap) {
  struct Case {
    std::size_t size;
    std::uint64_t max;
    std::size_t expected;
  };
  // The last row guards the arithmetic: adding one to the largest cap would wrap to 0, yet the
  // 3-byte file must come back whole. It also has to stay last, because the uncapped read after
  // the loop expects its xxx.
  const std::vector<Case> cases = {
      {100, 10, 11}, {5, 10, 5}, {10, 10, 10}, {11, 10, 11}, {0, 0, 0},
      {3, 0, 1},     {3, std::numeric_limits<std::uint64_t>::max(), 3},
  };
  TempDir dir;
  DiskFs disk;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes, max " << c.max);
    const std::string content(c.size, 'x');
    write_file(dir / "f", content);
    auto plain = disk.read_capped(dir / "f", c.max);
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain->size(), c.expected);
    auto regular = disk.read_regular_capped(dir / "f", c.max);
    ASSERT_TRUE(regular.ok());
    EXPECT_EQ(*regular, *plain);
  }
  auto all = disk.read(dir / "f");
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(*all, "xxx");
}

// Every read opens without blocking and reads only a regular file: a FIFO, a
// device or a folder is refused at once (a FIFO would block the open for ever,
// /dev/zero would be read until memory ran out). Only read_capped, which reads a
// file the user picked, follows a link in the last component.
TEST(DiskFs, ReadsRefuseAnythingButARegularFile) {
  TempDir dir;
  write_file(dir / "file.md", "text");
  fs::create_symlink(dir / "file.md", dir / "link.md");
  fs::create_symlink("/dev/zero", dir / "zero.md");
  fs::create_directory(dir / "folder");
  // Nothing ever opens the other end of this FIFO, so a read that opened it in blocking mode would
  // hang the test rather than fail it.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_symlink(dir / "fifo", dir / "fifo-link.md");
  struct Case {
    std::string name;
    int code;                    // 0: our own error "not a regular file"
    bool read_capped_follows;    // read_capped reads the linked file's text
  };
  // Following a link does not relax the check on what it leads to: read_capped reads through
  // link.md, but refuses zero.md and fifo-link.md, which end at a device and a FIFO. The explicit
  // length 3 keeps the NUL byte inside the last name.
  const std::vector<Case> cases = {
      {"link.md", 0, true},        {"folder", 0, false},       {"fifo", 0, false},
      {"zero.md", 0, false},       {"/dev/zero", 0, false},    {"fifo-link.md", 0, false},
      {"missing", ENOENT, false},  {std::string("a\0b", 3), EINVAL, false},
  };
  DiskFs disk;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Joining is skipped for the absolute name /dev/zero, which is opened where it really is.
    const fs::path path = c.name.starts_with("/") ? fs::path(c.name) : dir / c.name;
    // The three reads run while this list is being built, before the loop body starts, so the
    // inner trace names the result being checked and not the read in progress.
    for (const auto& [what, read] : std::vector<std::pair<std::string, FsResult<std::string>>>{
             {"read_regular_capped", disk.read_regular_capped(path, 100)},
             {"read", disk.read(path)},
             {"read_capped", disk.read_capped(path, 100)}}) {
      SCOPED_TRACE(what);
      if (what == "read_capped" && c.read_capped_follows) {
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(*read, "text");
        continue;
      }
      ASSERT_FALSE(read.ok());
      EXPECT_EQ(read.error().code, c.code);
      if (c.code == 0) {
        EXPECT_EQ(read.error().text, "not a regular file");
      }
    }
  }
}

// Reading many files of one folder answers for each what reading it alone answers,
// below a project root and elsewhere.
TEST(DiskFs, ReadingAFoldersFilesTogetherAnswersAsReadingEachAlone) {
  TempDir dir;
  write_file(dir / "file.md", "text");
  write_file(dir / "other.md", "more text");
  fs::create_symlink(dir / "file.md", dir / "link.md");
  fs::create_symlink("/dev/zero", dir / "zero.md");
  fs::create_directory(dir / "folder");
  write_file(dir / "folder" / "deeper.md", "below");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  // Besides plain files the list holds names that are not simple entries of the folder: the
  // parent, a path with a slash, an empty name and one with a NUL byte. Its first two entries are
  // checked by index at the end of the loop.
  const std::vector<std::string> names = {"file.md", "link.md", "zero.md", "folder",           "fifo",
                                          "missing", "other.md", "..",      "folder/deeper.md", "",
                                          std::string("file.md\0x", 9)};
  for (const auto& [what, disk] : std::vector<std::pair<std::string, std::shared_ptr<ProjectFs>>>{
           {"below the root", DiskFs().within_root(dir.path())}, {"without a root", make_disk_fs()}}) {
    SCOPED_TRACE(what);
    const auto together = disk->read_regular_stamped_in(dir.path(), names, 100);
    // Results are matched to names by position, so a refused name must still take up its own slot.
    ASSERT_EQ(together.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(names[i]);
      const auto alone = disk->read_regular_stamped(dir / names[i], 100);
      ASSERT_EQ(together[i].ok(), alone.ok());
      if (alone.ok()) {
        EXPECT_EQ(together[i]->bytes, alone->bytes);
        EXPECT_EQ(together[i]->stamp, alone->stamp);
      } else {
        EXPECT_EQ(together[i].error().code, alone.error().code);
        EXPECT_EQ(together[i].error().text, alone.error().text);
      }
    }
    // Comparing the two ways of reading would not notice both being wrong alike, so two answers
    // are also checked outright.
    EXPECT_EQ(together[0]->bytes, "text");
    EXPECT_FALSE(together[1].ok());  // the link is not followed
  }
}

// A handle bound to a project root never reads, writes, lists, renames or removes
// through a link below the root, whatever the operation; the root itself may be a
// link. Nothing in the folder the links point to changes.
TEST(DiskFs, WithinTheRootNothingPassesThroughALink) {
  TempDir dir;
  const fs::path outside = dir / "outside";
  fs::create_directories(outside / "sub");
  write_file(outside / "a.md", "outside text");
  fs::create_directories(dir / "project" / "real");
  // The root is reached through a link on purpose: links above or at the root are the user's
  // choice and must work, while the two links made below it must not be followed.
  fs::create_symlink(dir / "project", dir / "root-link");
  const fs::path root = dir / "root-link";
  fs::create_symlink(outside, root / "inside");
  fs::create_symlink(outside / "a.md", root / "real" / "doc.md");
  // Taken before the first operation and compared after the last, so a call that reports failure
  // but still changed something outside is caught too.
  const std::string before = test::tree_fingerprint(outside);

  auto disk = DiskFs().within_root(root);
  ASSERT_NE(disk, nullptr);
  // Each operation is wrapped in a function so that it runs inside the checking loop, in table
  // order and on the same tree, and is reduced to one question: did it get through?
  struct Case {
    std::string what;
    std::function<bool()> done;  // true when the operation answered success
  };
  const fs::path in = root / "inside";
  const std::vector<Case> cases = {
      {"read through", [&] { return disk->read(in / "a.md").ok(); }},
      {"read a linked file", [&] { return disk->read(root / "real" / "doc.md").ok(); }},
      {"read_capped a linked file", [&] { return disk->read_capped(root / "real" / "doc.md", 100).ok(); }},
      {"read_regular_capped through", [&] { return disk->read_regular_capped(in / "a.md", 100).ok(); }},
      {"read in the linked folder", [&] { return disk->read_regular_stamped_in(in, {"a.md"}, 100)[0].ok(); }},
      {"read a linked file in its folder",
       [&] { return disk->read_regular_stamped_in(root / "real", {"doc.md"}, 100)[0].ok(); }},
      {"write through", [&] { return disk->write_atomic(in / "a.md", "x").ok(); }},
      {"write a new file through", [&] { return disk->write_atomic(in / "new.md", "x").ok(); }},
      {"write_new through", [&] { return disk->write_new(in / "new.md", "x").ok(); }},
      {"append through", [&] { return disk->append(in / "a.md", "x").ok(); }},
      {"remove through", [&] { return disk->remove_file(in / "a.md").ok(); }},
      {"remove a folder through", [&] { return disk->remove_dir(in / "sub").ok(); }},
      {"rename out", [&] { return disk->rename(in / "a.md", root / "taken.md").ok(); }},
      {"rename in", [&] { return disk->rename(root / "real", in / "real").ok(); }},
      {"create a folder through", [&] { return disk->create_dir_all(in / "made" / "deeper").ok(); }},
      {"create the linked folder", [&] { return disk->create_dir_all(in).ok(); }},
      {"list the linked folder", [&] { return disk->list_dir(in).ok(); }},
      {"list through", [&] { return disk->list_dir(in / "sub").ok(); }},
      {"sync the linked folder", [&] { return disk->sync_dir(in).ok(); }},
      {"exchange through", [&] { return disk->exchange(in / "a.md", root / "real" / "doc.md").ok(); }},
      {"change a mode through", [&] { return disk->set_mode(in / "a.md", 0600).ok(); }},
      {"change the mode of a linked file", [&] { return disk->set_mode(root / "real" / "doc.md", 0600).ok(); }},
      {"mode through finds something", [&] {
         // An error and a success without a value both count as refused here; only a mode actually
         // returned would show that the link had been followed.
         auto mode = disk->file_mode(in / "a.md");
         return mode.ok() && mode->has_value();
       }},
      {"a link through", [&] { return disk->is_link(in / "a.md").ok(); }},
      {"stat through finds something", [&] {
         auto entry = disk->stat(in / "a.md");
         return entry.ok() && entry->has_value();
       }},
      {"stat of the link finds a folder", [&] {
         // An entry for the link itself would be acceptable, but calling it a folder would mean
         // that the target had been looked at.
         auto entry = disk->stat(in);
         return entry.ok() && entry->has_value() && (*entry)->is_dir;
       }},
  };
  // EXPECT lets the remaining operations run after one gets through, so a single run names every
  // operation that does.
  for (const auto& c : cases) EXPECT_FALSE(c.done()) << c.what;
  EXPECT_EQ(test::tree_fingerprint(outside), before);

  // Below a linked root, plain folders work as ever, and a link is removed as a link.
  ASSERT_TRUE(disk->write_atomic(root / "real" / "x.md", "mine").ok());
  EXPECT_EQ(*disk->read(root / "real" / "x.md"), "mine");
  ASSERT_TRUE(disk->create_dir_all(root / "real" / "a" / "b").ok());
  EXPECT_TRUE(fs::is_directory(dir / "project" / "real" / "a" / "b"));
  EXPECT_EQ(*disk->is_link(in), true);
  ASSERT_TRUE(disk->remove_link(in).ok());
  // symlink_status looks at the link itself. A plain exists would follow it and so answer for the
  // folder outside.
  EXPECT_FALSE(fs::exists(fs::symlink_status(in)));
  EXPECT_EQ(test::tree_fingerprint(outside), before);
}

// write_new replaces a regular file left under the name it is given, but refuses a folder or a
// link there, because writing through a link would change a file somewhere else.
TEST(DiskFs, AFreshTemporaryFileReplacesAStaleOneButNothingElse) {
  struct Case {
    std::string name;
    std::function<void(const fs::path& tmp, const fs::path& dir)> leave;
    bool written;
  };
  const std::vector<Case> cases = {
      {"stale regular file", [](const fs::path& tmp, const fs::path&) { write_file(tmp, "half a chap"); }, true},
      {"empty stale file", [](const fs::path& tmp, const fs::path&) { write_file(tmp, ""); }, true},
      {"folder", [](const fs::path& tmp, const fs::path&) { fs::create_directory(tmp); }, false},
      {"link to a file",
       [](const fs::path& tmp, const fs::path& dir) {
         write_file(dir / "elsewhere", "keep me");
         fs::create_symlink(dir / "elsewhere", tmp);
       },
       false},
      {"dangling link", [](const fs::path& tmp, const fs::path& dir) { fs::create_symlink(dir / "nowhere", tmp); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path target = dir / "a.md";
    // This name carries no process id, so it does not match the pattern of a writer's own
    // temporary files and the atomic write leaves it in place.
    const fs::path tmp = dir / "a.md.vorin-tmp";
    write_file(target, "old");
    c.leave(tmp, dir.path());
    DiskFs disk;
    // An atomic write takes a name of its own and passes over whatever was left.
    ASSERT_TRUE(disk.write_atomic(target, "new text").ok());
    EXPECT_EQ(read_file(target), "new text");
    EXPECT_TRUE(fs::exists(fs::symlink_status(tmp)));
    // Puts the old text back, so that the refused cases below can show that write_new did not
    // touch the target.
    write_file(target, "old");
    // A fresh file made where one was left.
    auto written = disk.write_new(tmp, "new text");
    if (c.written) {
      ASSERT_TRUE(written.ok()) << written.error().text;
      EXPECT_EQ(read_file(tmp), "new text");
      EXPECT_FALSE(fs::is_symlink(tmp));
    } else {
      ASSERT_FALSE(written.ok());
      EXPECT_EQ(written.error().text, "refusing a non-regular tmp file");
      EXPECT_EQ(read_file(target), "old");
      EXPECT_TRUE(fs::exists(fs::symlink_status(tmp)));
      // Only the case with a link to a file creates elsewhere; its text shows that the write did
      // not go through the link.
      if (fs::exists(dir / "elsewhere")) {
        EXPECT_EQ(read_file(dir / "elsewhere"), "keep me");
      }
    }
  }
}

// The id of a process that has ended (and was waited for).
pid_t ended_process_id() {
  // The child leaves with _exit so that it does not run the exit handlers or flush the buffers it
  // copied from the test process. It must be waited for, since an ended child keeps its process id
  // until then and would still seem to exist.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

// Temporaries of ended writers go with the next atomic write beside them. Below a
// project root the first write into a folder takes every one of them there and the
// folder is not listed again by that handle (only the lock holder writes there; its
// own temporaries are never stale); elsewhere each write takes its target's.
TEST(DiskFs, StaleTemporariesOfEndedWritersGoWithTheFirstWriteIntoTheirFolder) {
  const std::string dead = std::to_string(ended_process_id());
  // The parent process serves as another writer that is still running, and its id is certain to
  // differ from the test's own.
  const std::string alive = std::to_string(getppid());
  const std::string own = std::to_string(getpid());
  TempDir dir;
  const fs::path root = dir / "project";
  fs::create_directories(root / "part");
  // Builds the name pattern that the sweep recognises, the target's name followed by process id
  // and number: for a.md and process 123 it is a.md.123-7.vorin-tmp.
  const auto temp = [](const fs::path& folder, const std::string& file, const std::string& pid) {
    const fs::path path = folder / (file + "." + pid + "-7.vorin-tmp");
    write_file(path, "left");
    return path;
  };
  // Uses symlink_status so that a dangling link would still count as present.
  const auto gone = [](const fs::path& path) { return !fs::exists(fs::symlink_status(path)); };

  auto rooted = DiskFs().within_root(root);
  const fs::path of_target = temp(root, "a.md", dead);
  const fs::path of_other = temp(root, "b.md", dead);
  const fs::path of_running = temp(root, "b.md", alive);
  const fs::path of_own = temp(root, "b.md", own);
  // The x stands where a process id belongs, so the file cannot be tied to an ended writer and has
  // to stay.
  const fs::path not_a_temp = root / "c.md.x-7.vorin-tmp";
  write_file(not_a_temp, "mine");
  const fs::path in_subfolder = temp(root / "part", "d.md", dead);
  // Writing a.md also removes the dead writer's temporary of b.md, since the rooted handle sweeps
  // the whole folder. It does not go down into part, which waits for a write of its own.
  ASSERT_TRUE(rooted->write_atomic(root / "a.md", "one").ok());
  EXPECT_TRUE(gone(of_target));
  EXPECT_TRUE(gone(of_other));
  EXPECT_FALSE(gone(of_running));
  EXPECT_FALSE(gone(of_own));
  EXPECT_FALSE(gone(not_a_temp));
  EXPECT_FALSE(gone(in_subfolder));
  // Swept once: a temporary put there behind the program's back is left to the full rescan.
  const fs::path later = temp(root, "b.md", dead);
  ASSERT_TRUE(rooted->write_atomic(root / "b.md", "two").ok());
  EXPECT_FALSE(gone(later));
  // Another folder is swept on its own first write; another handle sweeps afresh.
  ASSERT_TRUE(rooted->write_atomic(root / "part" / "e.md", "three").ok());
  EXPECT_TRUE(gone(in_subfolder));
  // The record of swept folders belongs to the handle, so a new one bound to the same root lists
  // the folder again and finds the later file.
  ASSERT_TRUE(DiskFs().within_root(root)->write_atomic(root / "b.md", "four").ok());
  EXPECT_TRUE(gone(later));
  EXPECT_FALSE(gone(of_running));

  DiskFs unrooted;
  // The second round puts the temporary back and expects it to go again, which shows that a handle
  // without a root does not remember earlier sweeps. The temporary of g.md stays, because g.md is
  // not the file being written.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const fs::path mine = temp(dir.path(), "f.md", dead);
    const fs::path other = temp(dir.path(), "g.md", dead);
    ASSERT_TRUE(unrooted.write_atomic(dir / "f.md", "five").ok());
    EXPECT_TRUE(gone(mine));
    EXPECT_FALSE(gone(other));
  }
}

TEST(DiskFs, CreatedFilesGetTheirPermissionBits) {
  // Permission bits of new files depend on the process mask, so it is pinned for the test and put
  // back at the end. Under 022 the ordinary file comes out as 0644 and the private one as 0600.
  const mode_t old_mask = umask(022);
  TempDir dir;
  DiskFs disk;
  struct Case {
    std::string name;
    std::function<Status(const fs::path&)> write;
    fs::perms perms;
  };
  const std::vector<Case> cases = {
      {"atomic", [&](const fs::path& p) { return disk.write_atomic(p, "x"); },
       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read},
      {"private", [&](const fs::path& p) { return disk.write_atomic_private(p, "x"); },
       fs::perms::owner_read | fs::perms::owner_write},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.write(dir / c.name).ok());
    EXPECT_EQ(fs::status(dir / c.name).permissions(), c.perms);
    EXPECT_EQ(read_file(dir / c.name), "x");
  }
  umask(old_mask);
}

TEST(DiskFs, WritesLargeFilesWhole) {
  TempDir dir;
  DiskFs disk;
  // The size is 20971527 bytes, 7 past a round 20 MiB, so the last chunk of a write or read is a
  // short one. The repeating alphabet makes a lost or shifted block visible, since 26 does not
  // divide a power-of-two block size.
  std::string big(20 * 1024 * 1024 + 7, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  ASSERT_TRUE(disk.write_atomic(dir / "big.md", big).ok());
  auto back = disk.read(dir / "big.md");
  ASSERT_TRUE(back.ok());
  // Compared inside EXPECT_TRUE so that a mismatch does not print both 20 MiB strings.
  EXPECT_TRUE(*back == big);
}

TEST(DiskFs, WriteNewAndAppend) {
  TempDir dir;
  DiskFs disk;
  // The first append finds no file and has to create it; the second has to keep what is there.
  ASSERT_TRUE(disk.append(dir / "log", "one\n").ok());
  ASSERT_TRUE(disk.append(dir / "log", "two\n").ok());
  EXPECT_EQ(read_file(dir / "log"), "one\ntwo\n");
  ASSERT_TRUE(disk.write_new(dir / "log", "fresh").ok());  // a regular file there is replaced
  EXPECT_EQ(read_file(dir / "log"), "fresh");
  // The parent folder is not made on demand: a missing one comes back as ENOENT.
  auto missing_folder = disk.write_new(dir / "no" / "file", "x");
  ASSERT_FALSE(missing_folder.ok());
  EXPECT_EQ(missing_folder.error().code, ENOENT);
}

TEST(DiskFs, ListDirSortsByBytesAndDescribesEachEntry) {
  TempDir dir;
  write_file(dir / "b", "bb");
  write_file(dir / "a.md", "12345");
  write_file(dir / "a.md.vorin-tmp", "1");
  write_file(dir / "\xff\xfe.md", "not utf-8");
  fs::create_directory(dir / "dir");
  fs::create_symlink(dir / "a.md", dir / "link");
  DiskFs disk;
  auto listed = disk.list_dir(dir.path());
  ASSERT_TRUE(listed.ok());
  struct Expect {
    std::string name;
    std::uint64_t len;
    bool is_dir;
    bool is_file;
  };
  // Six entries were created but five are expected, because the name that is not valid UTF-8 is
  // left out of the listing. The link is described as itself, neither file nor folder, and its
  // length is that of the path it holds, not the 5 bytes of its target.
  const std::vector<Expect> expected = {
      {"a.md", 5, false, true}, {"a.md.vorin-tmp", 1, false, true}, {"b", 2, false, true},
      {"dir", 0, true, false},  {"link", (dir / "a.md").string().size(), false, false},
  };
  ASSERT_EQ(listed->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ((*listed)[i].name, expected[i].name);
    EXPECT_EQ((*listed)[i].len, expected[i].len);
    EXPECT_EQ((*listed)[i].is_dir, expected[i].is_dir);
    EXPECT_EQ((*listed)[i].is_file, expected[i].is_file);
    EXPECT_TRUE((*listed)[i].modified.has_value());
  }
  auto missing = disk.list_dir(dir / "missing");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().code, ENOENT);
}

// A small folder is listed on the calling thread, a big one stats its entries on
// several: both answer what one stat of each entry answers, and the names alone
// are the listing's names.
TEST(DiskFs, SmallAndBigFoldersListAlike) {
  // The two sizes are meant to fall on either side of the point where listing moves to several
  // threads. If that point is raised above 1500 entries, the larger size has to grow with it.
  for (const std::size_t files : {std::size_t{3}, std::size_t{1500}}) {
    SCOPED_TRACE(files);
    TempDir dir;
    for (std::size_t i = 0; i < files; ++i) write_file(dir / ("scene-" + std::to_string(i) + ".md"), std::string(i % 7, 'x'));
    fs::create_directory(dir / "part");
    fs::create_symlink(dir / "scene-0.md", dir / "link");
    write_file(dir / "\xff.md", "not utf-8");
    DiskFs disk;
    auto listed = disk.list_dir(dir.path());
    ASSERT_TRUE(listed.ok());
    // The two extra entries are the folder and the link; the name with the byte 0xff is skipped.
    // With 3 files the listing therefore has 5 entries, though 6 were created.
    ASSERT_EQ(listed->size(), files + 2);
    EXPECT_TRUE(std::is_sorted(listed->begin(), listed->end(),
                               [](const FsEntry& a, const FsEntry& b) { return a.name < b.name; }));
    std::vector<std::string> names;
    for (const FsEntry& entry : *listed) {
      names.push_back(entry.name);
      // lstat describes a link itself, as the listing does. With stat the link to scene-0.md would
      // look like a regular file and the comparison would fail.
      struct stat st{};
      ASSERT_EQ(::lstat((dir / entry.name).c_str(), &st), 0) << entry.name;
      EXPECT_EQ(entry.is_file, S_ISREG(st.st_mode)) << entry.name;
      EXPECT_EQ(entry.is_dir, S_ISDIR(st.st_mode)) << entry.name;
      if (entry.is_file) EXPECT_EQ(entry.len, static_cast<std::uint64_t>(st.st_size)) << entry.name;
    }
    auto only_names = disk.list_names(dir.path());
    ASSERT_TRUE(only_names.ok());
    EXPECT_EQ(*only_names, names);
    // This variant promises no order, so its names are sorted before they are compared with the
    // listing.
    auto unordered = disk.list_names_unordered(dir.path());
    ASSERT_TRUE(unordered.ok());
    std::sort(unordered->begin(), unordered->end());
    EXPECT_EQ(*unordered, names);
    auto missing = disk.list_names(dir / "missing");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, ENOENT);
  }
}

TEST(DiskFs, StatIsLinkAndRemoveLink) {
  TempDir dir;
  write_file(dir / "file.md", "abc");
  fs::create_directory(dir / "folder");
  fs::create_symlink(dir / "file.md", dir / "link");
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  struct Case {
    std::string rel;
    bool exists;
    bool is_file;
    bool is_link;
    std::string name;
  };
  // stat follows links but keeps the name that was asked for, so link is reported as a file called
  // link. A dangling link and a missing path are both a success without a value; is_link is what
  // tells them apart.
  const std::vector<Case> cases = {
      {"file.md", true, true, false, "file.md"},  {"folder", true, false, false, "folder"},
      {"folder/", true, false, false, "folder"},  {"link", true, true, true, "link"},
      {"dangling", false, false, true, ""},       {"missing", false, false, false, ""},
  };
  DiskFs disk;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rel);
    auto entry = disk.stat(dir / c.rel);
    ASSERT_TRUE(entry.ok());
    ASSERT_EQ(entry->has_value(), c.exists);
    if (c.exists) {
      EXPECT_EQ((*entry)->is_file, c.is_file);
      EXPECT_EQ((*entry)->name, c.name);
    }
    auto link = disk.is_link(dir / c.rel);
    ASSERT_TRUE(link.ok());
    EXPECT_EQ(*link, c.is_link);
  }
  // A path that ends in the root or in .. has no name of its own to give, while a closing dot is
  // skipped and leaves the component before it.
  EXPECT_EQ(last_component_name("/"), "");
  EXPECT_EQ(last_component_name("/a/.."), "");
  EXPECT_EQ(last_component_name("/a/b/."), "b");

  // A missing path gets the same refusal as a file or a folder, with the program's own text and
  // not ENOENT.
  for (const char* not_a_link : {"file.md", "folder", "missing"}) {
    SCOPED_TRACE(not_a_link);
    auto removed = disk.remove_link(dir / not_a_link);
    ASSERT_FALSE(removed.ok());
    EXPECT_EQ(removed.error().text, "not a link");
  }
  EXPECT_TRUE(fs::exists(dir / "file.md"));
  ASSERT_TRUE(disk.remove_link(dir / "link").ok());
  ASSERT_TRUE(disk.remove_link(dir / "dangling").ok());
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "link")));
  EXPECT_EQ(read_file(dir / "file.md"), "abc");
}

TEST(DiskFs, FoldersAreCreatedAndRemoved) {
  TempDir dir;
  DiskFs disk;
  ASSERT_TRUE(disk.create_dir_all(dir / "a/b/c").ok());
  ASSERT_TRUE(disk.create_dir_all(dir / "a/b/c").ok());  // existing: no error
  EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
  write_file(dir / "a/file", "x");
  // A regular file in the middle of the path stops the creation with ENOTDIR; it is not replaced
  // by a folder.
  auto blocked = disk.create_dir_all(dir / "a/file/d");
  ASSERT_FALSE(blocked.ok());
  EXPECT_EQ(blocked.error().code, ENOTDIR);
  // Removal is not recursive: b still holds c, so c has to go first.
  auto not_empty = disk.remove_dir(dir / "a/b");
  ASSERT_FALSE(not_empty.ok());
  EXPECT_EQ(not_empty.error().code, ENOTEMPTY);
  ASSERT_TRUE(disk.remove_dir(dir / "a/b/c").ok());
  ASSERT_TRUE(disk.remove_file(dir / "a/file").ok());
  EXPECT_FALSE(fs::exists(dir / "a/file"));
  ASSERT_TRUE(disk.sync_dir(dir / "a").ok());
  EXPECT_EQ(disk.sync_dir(dir / "gone").error().code, ENOENT);
}

TEST(DiskFs, APathWithANulByteNamesNothing) {
  TempDir dir;
  write_file(dir / "a", "keep");
  DiskFs disk;
  // Cut at the NUL byte, as a C string would be, this path names the existing file a. Without the
  // check, the write would replace that file and the removal would delete it. The length 7 keeps
  // the part after the NUL in the string.
  const fs::path bad = dir.path() / std::string("a\0/../b", 7);
  EXPECT_EQ(disk.write_new(bad, "x").error().code, EINVAL);
  EXPECT_EQ(disk.read(bad).error().code, EINVAL);
  EXPECT_EQ(disk.remove_file(bad).error().code, EINVAL);
  EXPECT_EQ(disk.stat(bad).error().code, EINVAL);
  EXPECT_EQ(read_file(dir / "a"), "keep");
}

TEST(DiskFs, WatchReportsChangesAndFailsWithTheWatchersText) {
  TempDir dir;
  DiskFs disk;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<fs::path> paths;
  // The callback may run on the watcher's own thread while the test waits, so the collected paths
  // are guarded by the mutex on both sides.
  auto watch = disk.watch(dir.path(), [&](WatchBatch batch) {
    std::lock_guard lock(mutex);
    for (const auto& e : batch.events) paths.insert(paths.end(), e.paths.begin(), e.paths.end());
    changed.notify_all();
  });
  ASSERT_TRUE(watch.ok()) << watch.error().text;
  ASSERT_TRUE(disk.write_atomic(dir / "a.md", "text").ok());
  {
    std::unique_lock lock(mutex);
    // The condition is tested before waiting, so a change reported before this point is not
    // missed, and waiting releases the mutex so that the callback can add paths. Other paths may
    // be reported as well; only a.md has to be among them within five seconds.
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(5), [&] {
      return std::find(paths.begin(), paths.end(), dir / "a.md") != paths.end();
    }));
  }
  watch = OsError::custom("dropped");  // stops the watcher before the locals above go

  auto missing = disk.watch(dir / "missing", [](WatchBatch) {});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().code, 0);  // kind other
  EXPECT_NE(missing.error().text.find("No such file or directory"), std::string::npos);
}

TEST(DiskFs, AReplacedFileKeepsItsModeAndAReadOnlyFileIsNotReplaced) {
  struct Case {
    unsigned mode;
    bool replaced;
  };
  // What decides is the owner's write bit: 0600, 0640, 0644 and 0755 have it, while 0444, 0400 and
  // 0044 do not. A rename over a file needs rights on its folder only, so a read-only file is not
  // protected by the rename itself.
  const std::vector<Case> cases = {{0600, true}, {0640, true}, {0644, true}, {0755, true},
                                   {0444, false}, {0400, false}, {0044, false}};
  enum class Way { Atomic, AtomicIf };
  for (const Way way : {Way::Atomic, Way::AtomicIf}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << (way == Way::Atomic ? "write_atomic " : "write_atomic_if ") << std::oct
                                      << c.mode);
      TempDir dir;
      DiskFs disk;
      const fs::path file = dir / "a.md";
      write_file(file, "old");
      ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
      bool ok = false;
      // Holds the error of whichever call was made, so that both ways of writing share the checks
      // that follow.
      std::optional<AppError> error;
      if (way == Way::Atomic) {
        auto written = disk.write_atomic(file, "new");
        ok = written.ok();
        if (!ok) error = written.error();
      } else {
        auto written = disk.write_atomic_if(file, "new", "old");
        // write_atomic_if can succeed and still answer false, so the file counts as replaced only
        // when the call succeeded and its value is true.
        ok = written.ok() && written.value();
        if (!written.ok()) error = written.error();
      }
      EXPECT_EQ(ok, c.replaced);
      struct stat st{};
      ASSERT_EQ(::stat(file.c_str(), &st), 0);
      // The mask 07777 drops the file type bits from st_mode. A replaced file that was 0640 must
      // still be 0640, not the mode a new file would get.
      EXPECT_EQ(st.st_mode & 07777u, c.mode);
      EXPECT_EQ(read_file(file), c.replaced ? "new" : "old");
      // Holds for refusals too: a write that is turned down must not leave its temporary file
      // behind.
      EXPECT_TRUE(test::temp_files_in(dir.path()).empty());
      if (!c.replaced) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), ErrorKind::Io);
        EXPECT_EQ(error->os_error().code, EACCES);
      }
    }
  }
}

// The id of a process that has ended (and was reaped).
pid_t ended_process() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

// One listing for several files, or one file alone: only the temporary files of
// the named files, left by a writer that has ended, go.
TEST(DiskFs, StaleTemporaryFilesOfTheNamedFilesAreRemoved) {
  const std::string ended = std::to_string(ended_process());
  const std::string running = std::to_string(::getppid());
  const std::string self = std::to_string(::getpid());
  struct Case {
    std::string name;
    bool removed_for_both;  // by remove_stale_temps_of(folder, {a.md, b.md})
    bool removed_for_a;     // by remove_stale_temps(folder / a.md)
  };
  // The rows vary one thing at a time: the file the name belongs to, the writer's process id, and
  // the ending. A temporary goes only when the file was named, the id is a number whose process
  // has ended and the ending is .vorin-tmp.
  const std::vector<Case> cases = {
      {"a.md." + ended + "-1.vorin-tmp", true, true},
      {"b.md." + ended + "-7.vorin-tmp", true, false},
      {"c.md." + ended + "-1.vorin-tmp", false, false},
      {"a.md." + self + "-1.vorin-tmp", false, false},
      {"a.md." + running + "-1.vorin-tmp", false, false},
      {"a.md.x-1.vorin-tmp", false, false},
      {"a.md." + ended + "-1.tmp", false, false},
      {"a.md", false, false},
  };
  DiskFs disk;
  for (bool both : {true, false}) {
    // Each pass needs a folder of its own, because the first one deletes files that the second
    // expects to find.
    TempDir dir;
    for (const Case& c : cases) write_file(dir.path() / c.name, "x");
    // The name fits the pattern for b.md in every respect, but it belongs to a folder, and the
    // cleanup removes regular files only.
    fs::create_directory(dir.path() / ("b.md." + ended + "-2.vorin-tmp"));
    if (both) {
      disk.remove_stale_temps_of(dir.path(), {"a.md", "b.md"});
    } else {
      disk.remove_stale_temps(dir.path() / "a.md");
    }
    for (const Case& c : cases) {
      EXPECT_EQ(fs::exists(dir.path() / c.name), !(both ? c.removed_for_both : c.removed_for_a))
          << c.name << (both ? " (both)" : " (a alone)");
    }
    EXPECT_TRUE(fs::is_directory(dir.path() / ("b.md." + ended + "-2.vorin-tmp")));
  }
}

}  // namespace
}  // namespace vorin
