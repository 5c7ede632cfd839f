#include "core/files/disk_fs.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <limits>

#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::TempDir;
using test::write_file;

TEST(DiskFs, ReadCappedReadsAtMostOneByteBeyondTheCap) {
  struct Case {
    std::size_t size;
    std::uint64_t max;
    std::size_t expected;
  };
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

TEST(DiskFs, ReadRegularCappedRefusesAnythingButARegularFile) {
  TempDir dir;
  write_file(dir / "file.md", "text");
  fs::create_symlink(dir / "file.md", dir / "link.md");
  fs::create_directory(dir / "folder");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  struct Case {
    std::string name;
    int code;  // 0: our own error "not a regular file"
  };
  const std::vector<Case> cases = {
      {"link.md", 0}, {"folder", 0}, {"fifo", 0}, {"missing", ENOENT}, {std::string("a\0b", 3), EINVAL},
  };
  DiskFs disk;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = disk.read_regular_capped(dir / c.name, 100);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().code, c.code);
    if (c.code == 0) {
      EXPECT_EQ(read.error().text, "not a regular file");
    }
  }
}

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
    const fs::path tmp = dir / "a.md.vorin-tmp";
    write_file(target, "old");
    c.leave(tmp, dir.path());
    DiskFs disk;
    // An atomic write takes a name of its own and passes over whatever was left.
    ASSERT_TRUE(disk.write_atomic(target, "new text").ok());
    EXPECT_EQ(read_file(target), "new text");
    EXPECT_TRUE(fs::exists(fs::symlink_status(tmp)));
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
      if (fs::exists(dir / "elsewhere")) {
        EXPECT_EQ(read_file(dir / "elsewhere"), "keep me");
      }
    }
  }
}

TEST(DiskFs, CreatedFilesGetTheirPermissionBits) {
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
  std::string big(20 * 1024 * 1024 + 7, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  ASSERT_TRUE(disk.write_atomic(dir / "big.md", big).ok());
  auto back = disk.read(dir / "big.md");
  ASSERT_TRUE(back.ok());
  EXPECT_TRUE(*back == big);
}

TEST(DiskFs, WriteNewAndAppend) {
  TempDir dir;
  DiskFs disk;
  ASSERT_TRUE(disk.append(dir / "log", "one\n").ok());
  ASSERT_TRUE(disk.append(dir / "log", "two\n").ok());
  EXPECT_EQ(read_file(dir / "log"), "one\ntwo\n");
  ASSERT_TRUE(disk.write_new(dir / "log", "fresh").ok());  // a regular file there is replaced
  EXPECT_EQ(read_file(dir / "log"), "fresh");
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
  EXPECT_EQ(last_component_name("/"), "");
  EXPECT_EQ(last_component_name("/a/.."), "");
  EXPECT_EQ(last_component_name("/a/b/."), "b");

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
  auto blocked = disk.create_dir_all(dir / "a/file/d");
  ASSERT_FALSE(blocked.ok());
  EXPECT_EQ(blocked.error().code, ENOTDIR);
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
  auto watch = disk.watch(dir.path(), [&](WatchBatch batch) {
    std::lock_guard lock(mutex);
    for (const auto& e : batch.events) paths.insert(paths.end(), e.paths.begin(), e.paths.end());
    changed.notify_all();
  });
  ASSERT_TRUE(watch.ok()) << watch.error().text;
  ASSERT_TRUE(disk.write_atomic(dir / "a.md", "text").ok());
  {
    std::unique_lock lock(mutex);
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
      std::optional<AppError> error;
      if (way == Way::Atomic) {
        auto written = disk.write_atomic(file, "new");
        ok = written.ok();
        if (!ok) error = written.error();
      } else {
        auto written = disk.write_atomic_if(file, "new", "old");
        ok = written.ok() && written.value();
        if (!written.ok()) error = written.error();
      }
      EXPECT_EQ(ok, c.replaced);
      struct stat st{};
      ASSERT_EQ(::stat(file.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777u, c.mode);
      EXPECT_EQ(read_file(file), c.replaced ? "new" : "old");
      EXPECT_TRUE(test::temp_files_in(dir.path()).empty());
      if (!c.replaced) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), ErrorKind::Io);
        EXPECT_EQ(error->os_error().code, EACCES);
      }
    }
  }
}

}  // namespace
}  // namespace vorin
