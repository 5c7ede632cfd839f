/*
 * Tests folder watching on real temporary folders, with the native watcher and with the one that
 * compares scans. A collector passed as the handler gathers the batches under a lock, and the
 * tests change files and wait for events about certain paths, since the moment of arrival is not
 * fixed. The choice of watcher by path and the comparison of two scans are tested directly,
 * without waiting.
 */
#include "platform/watch/folder_watch.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "platform/watch/debouncer.hpp"
#include "platform/watch/scan_watcher.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::write_file;

// Gathers what a watcher hands over; waits a bounded time for a path.
class Collector {
 public:
  // The handler keeps a pointer to this collector, so the collector must outlive the watch. The
  // tests declare it first, which makes the watch go first at the end of the scope.
  WatchHandler handler() {
    return [this](WatchBatch batch) {
      // Batches can arrive while the test is waiting or reading, so the lists and the counter are
      // touched only under the mutex.
      std::lock_guard lock(mutex_);
      ++batches_;
      for (auto& e : batch.events) events_.push_back(std::move(e));
      for (auto& e : batch.errors) errors_.push_back(std::move(e));
      changed_.notify_all();
    };
  }

  // The kind of the first event about `path` (waiting up to 5 s), if one came.
  std::optional<FsEventKind> wait_for(const fs::path& path) {
    std::unique_lock lock(mutex_);
    std::optional<FsEventKind> kind;
    // The condition looks through everything gathered so far, so an event that arrived before this
    // call counts too and no wake-up can be missed. It runs with the lock held, which wait_for
    // gives up while it sleeps.
    changed_.wait_for(lock, std::chrono::seconds(5), [&] {
      for (const auto& e : events_) {
        for (const auto& p : e.paths) {
          if (p == path) kind = e.kind;
        }
      }
      return kind.has_value();
    });
    return kind;
  }

  int batches() {
    std::lock_guard lock(mutex_);
    return batches_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<FsEvent> events_;
  std::vector<std::string> errors_;
  int batches_ = 0;
};

TEST(FolderWatch, MountFolderIsScanned) {
  struct Case {
    std::string path;
    WatcherKind kind;
  };
  const std::vector<Case> cases = {
      {"/mnt", WatcherKind::Scanning},          {"/mnt/", WatcherKind::Scanning},
      {"/mnt/usb/book", WatcherKind::Scanning}, {"//mnt/share", WatcherKind::Scanning},
      {"/./mnt/share", WatcherKind::Scanning},  {"/mntx", WatcherKind::Native},
      {"/home/me/book", WatcherKind::Native},   {"/home/mnt/book", WatcherKind::Native},
      {"mnt/book", WatcherKind::Native},        {"/", WatcherKind::Native},
      {"/../mnt", WatcherKind::Native},
  };
  // Whole path parts are compared, so /mntx does not match and a relative mnt/book does not
  // either. Doubled slashes and "." are ignored, but ".." is not resolved, so /../mnt stays
  // native.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(watcher_kind_for(c.path), c.kind);
  }
}

TEST(FolderWatch, ChangesBelowTheFolderArriveDebounced) {
  for (WatcherKind kind : {WatcherKind::Native, WatcherKind::Scanning}) {
    SCOPED_TRACE(kind == WatcherKind::Native ? "native" : "scanning");
    // Each kind gets a fresh folder, so leftovers of the first round cannot pass for events of the
    // second.
    TempDir dir;
    fs::create_directory(dir / "old");
    write_file(dir / "old/changed.md", "before");
    write_file(dir / "gone.md", "x");
    Collector seen;
    auto watch = watch_folder(dir.path(), kind, seen.handler());
    ASSERT_TRUE(watch.ok()) << watch.error();

    // The watch is already running here, so what was written before it belongs to the starting
    // state.
    write_file(dir / "new.md", "text");
    // The new text has another length, so the file differs in size and not just in its time stamp.
    write_file(dir / "old/changed.md", "after, longer");
    fs::remove(dir / "gone.md");
    fs::create_directories(dir / "fresh/deeper");
    write_file(dir / "fresh/deeper/inner.md", "inside a new folder");

    EXPECT_EQ(seen.wait_for(dir / "new.md"), FsEventKind::Create);
    EXPECT_EQ(seen.wait_for(dir / "old/changed.md"), FsEventKind::Modify);
    EXPECT_EQ(seen.wait_for(dir / "gone.md"), FsEventKind::Remove);
    // Only the arrival is checked here, not the kind: the file lies two new folders deep and may
    // be written before the watcher knows of them.
    EXPECT_TRUE(seen.wait_for(dir / "fresh/deeper/inner.md").has_value());

    // After the handle is dropped the handler is never called again.
    watch = std::string("dropped");
    // The count is taken after the handle was replaced by an error value, so batches delivered
    // before that do not disturb the comparison.
    const int batches = seen.batches();
    write_file(dir / "late.md", "x");
    // Gives a stray batch time to arrive before the counts are compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(seen.batches(), batches);
  }
}

TEST(FolderWatch, NativeWatchFollowsFoldersMovedInAndOut) {
  TempDir dir;
  TempDir outside;
  fs::create_directory(dir / "a");
  fs::create_directory(outside / "incoming");
  Collector seen;
  auto watch = watch_folder(dir.path(), WatcherKind::Native, seen.handler());
  ASSERT_TRUE(watch.ok()) << watch.error();

  // The file is written right after the rename and must be reported under the new name, b, not
  // under the name the folder had when the watch began.
  fs::rename(dir / "a", dir / "b");
  write_file(dir / "b/in-renamed.md", "x");
  EXPECT_TRUE(seen.wait_for(dir / "b/in-renamed.md").has_value());

  // A rename works only within one file system, so both temporary folders must lie on the same
  // one.
  fs::rename(outside / "incoming", dir / "incoming");
  write_file(dir / "incoming/after-move.md", "x");
  EXPECT_TRUE(seen.wait_for(dir / "incoming/after-move.md").has_value());
}

TEST(FolderWatch, AMissingFolderCannotBeWatched) {
  TempDir dir;
  for (WatcherKind kind : {WatcherKind::Native, WatcherKind::Scanning}) {
    Collector seen;
    auto watch = watch_folder(dir / "missing", kind, seen.handler());
    ASSERT_FALSE(watch.ok());
    // Both kinds must pass on the system's reason, so that the caller can show why the folder
    // cannot be watched.
    EXPECT_NE(watch.error().find("No such file or directory"), std::string::npos) << watch.error();
  }
}

// Reports into a list, for comparing two scans directly.
class ListSink final : public WatchSink {
 public:
  void event(FsEventKind kind, const fs::path& path) override { events.push_back({kind, {path}}); }
  void error(std::string text) override { errors.push_back(std::move(text)); }
  std::vector<FsEvent> events;
  std::vector<std::string> errors;
};

// Compares two scans of one tree without a running watcher, so the exact list of events can be
// checked.
TEST(ScanWatcher, ComparesMetadataFollowsLinksAndIgnoresFolderTimes) {
  TempDir dir;
  fs::create_directory(dir / "sub");
  write_file(dir / "sub/a.md", "a");
  write_file(dir / "b.md", "b");
  fs::create_directory_symlink(dir.path(), dir / "sub/loop");  // a link back to the root: visited once
  const TreeScan before = scan_tree(dir.path());
  // The link itself is an entry of the scan, although the tree behind it is not walked a second
  // time.
  EXPECT_TRUE(before.entries.contains(dir / "sub/loop"));

  write_file(dir / "sub/a.md", "longer a");
  // The new file also changes the time of sub, and removing b.md changes that of the root, to
  // which the link leads. Neither folder may show up as modified.
  write_file(dir / "sub/c.md", "c");  // changes the folder's own time too
  fs::remove(dir / "b.md");
  ListSink sink;
  // The older scan comes first; swapped, the creation and the removal would trade places.
  report_scan_changes(before, scan_tree(dir.path()), sink);
  using K = FsEventKind;
  // The order is part of the check: changed and new entries come first in path order, then the
  // removals. That is why b.md stands last although its path sorts before sub.
  EXPECT_EQ(sink.events, (std::vector<FsEvent>{
                             {K::Modify, {dir / "sub/a.md"}},
                             {K::Create, {dir / "sub/c.md"}},
                             {K::Remove, {dir / "b.md"}},
                         }));
  EXPECT_TRUE(sink.errors.empty());
}

}  // namespace
}  // namespace vorin
