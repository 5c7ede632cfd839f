/*
 * Finds changes in a folder tree by comparing two scans of its metadata. The start call takes the
 * first scan as the baseline and launches a thread; run then waits one interval, scans again,
 * reports the differences to the sink and keeps the new scan as the next baseline. The mutex
 * guards only the stop flag, as the baseline belongs to the thread once it runs.
 */
#include "platform/watch/scan_watcher.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>
#include <vector>

namespace vorin {
namespace {

std::string errno_text(int code, const std::filesystem::path& path) {
  return OsError::from_errno(code).text + " about " + path.string();
}

ScannedEntry entry_of(const struct stat& st) {
  ScannedEntry e;
  e.is_dir = S_ISDIR(st.st_mode);
  if (!e.is_dir) {
    e.mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    e.size = static_cast<std::uint64_t>(st.st_size);
    // With the inode compared too, a file replaced by another of equal size and time still counts
    // as modified.
    e.inode = static_cast<std::uint64_t>(st.st_ino);
  }
  return e;
}

void scan_folder(const std::filesystem::path& dir, TreeScan& scan,
                 std::set<std::pair<dev_t, ino_t>>& visited) {
  DIR* listing = opendir(dir.c_str());
  if (!listing) {
    // A folder that vanished since its parent was listed is an ordinary change, not an error.
    if (errno != ENOENT && errno != ENOTDIR) scan.errors.insert(errno_text(errno, dir));
    return;
  }
  std::vector<std::filesystem::path> folders;
  while (dirent* item = readdir(listing)) {
    const std::string_view name = item->d_name;
    if (name == "." || name == "..") continue;
    std::filesystem::path child = dir / item->d_name;
    struct stat st{};
    // Following links; a dangling link is still an entry of its own.
    if (stat(child.c_str(), &st) != 0 && lstat(child.c_str(), &st) != 0) {
      if (errno != ENOENT) scan.errors.insert(errno_text(errno, child));
      continue;
    }
    scan.entries[child] = entry_of(st);
    // Device and inode identify a folder whatever path leads to it. A link back to a parent is
    // still recorded as an entry but not entered again, which ends cycles.
    if (S_ISDIR(st.st_mode) && visited.insert({st.st_dev, st.st_ino}).second) folders.push_back(child);
  }
  closedir(listing);
  for (const auto& folder : folders) scan_folder(folder, scan, visited);
}

}  // namespace

TreeScan scan_tree(const std::filesystem::path& root) {
  TreeScan scan;
  struct stat st{};
  if (stat(root.c_str(), &st) != 0) {
    if (errno != ENOENT) scan.errors.insert(errno_text(errno, root));
    // A missing root gives an empty scan, so everything known before is reported as removed.
    return scan;
  }
  scan.entries[root] = entry_of(st);
  if (!S_ISDIR(st.st_mode)) return scan;
  std::set<std::pair<dev_t, ino_t>> visited{{st.st_dev, st.st_ino}};
  scan_folder(root, scan, visited);
  return scan;
}

// Events follow path order, with removals last. A rename has no event of its own: "a" renamed to
// "b" gives Create for "b", then Remove for "a".
void report_scan_changes(const TreeScan& before, const TreeScan& after, WatchSink& sink) {
  for (const auto& text : after.errors) {
    // A lasting error is reported once, and again only after a scan without it.
    if (!before.errors.contains(text)) sink.error(text);
  }
  for (const auto& [path, entry] : after.entries) {
    const auto old = before.entries.find(path);
    if (old == before.entries.end()) {
      sink.event(FsEventKind::Create, path);
    } else if (!(old->second == entry)) {
      sink.event(FsEventKind::Modify, path);
    }
  }
  for (const auto& [path, entry] : before.entries) {
    if (!after.entries.contains(path)) sink.event(FsEventKind::Remove, path);
  }
}

Result<std::unique_ptr<ScanWatcher>, std::string> ScanWatcher::start(const std::filesystem::path& root,
                                                                       WatchSink& sink,
                                                                       std::chrono::milliseconds interval) {
  struct stat st{};
  if (stat(root.c_str(), &st) != 0) return errno_text(errno, root);
  TreeScan first = scan_tree(root);
  std::unique_ptr<ScanWatcher> watcher(new ScanWatcher(root, sink, interval, std::move(first)));
  watcher->thread_ = std::thread([w = watcher.get()] { w->run(); });
  return watcher;
}

ScanWatcher::ScanWatcher(std::filesystem::path root, WatchSink& sink, std::chrono::milliseconds interval,
                         TreeScan first)
    : root_(std::move(root)), sink_(sink), interval_(interval), last_(std::move(first)) {}

ScanWatcher::~ScanWatcher() {
  {
    // Set under the mutex so that the thread cannot miss the wake-up between testing the flag and
    // going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ScanWatcher::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    if (wake_.wait_for(lock, interval_, [this] { return stopping_; })) return;
    // Unlocked while scanning, so the destructor can set the flag at once; its join still waits
    // for the scan to finish. The interval counts from the end of one scan to the start of the
    // next.
    lock.unlock();
    TreeScan next = scan_tree(root_);
    report_scan_changes(last_, next, sink_);
    last_ = std::move(next);
    lock.lock();
  }
}

}  // namespace vorin
