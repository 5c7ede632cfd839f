#pragma once
// Folder watching by rescanning the tree at a fixed interval, for file systems
// without change notification (network shares, removable disks). Compares
// metadata only, never contents, and follows symbolic links.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "base/result.hpp"
#include "platform/watch/fs_event.hpp"

namespace vorin {

// What one scan remembers of a path. A folder is remembered by its kind only:
// its own modification time changes with every entry added or removed, and those
// entries are reported themselves.
struct ScannedEntry {
  bool is_dir = false;
  std::int64_t mtime_ns = 0;
  std::uint64_t size = 0;
  std::uint64_t inode = 0;
  bool operator==(const ScannedEntry&) const = default;
};

struct TreeScan {
  std::map<std::filesystem::path, ScannedEntry> entries;  // the root itself included
  std::set<std::string> errors;
};

// One scan of the tree under `root`, following links, each folder visited once.
TreeScan scan_tree(const std::filesystem::path& root);

// Reports to `sink` how `after` differs from `before`.
void report_scan_changes(const TreeScan& before, const TreeScan& after, WatchSink& sink);

class ScanWatcher {
 public:
  static Result<std::unique_ptr<ScanWatcher>, std::string> start(const std::filesystem::path& root,
                                                                   WatchSink& sink,
                                                                   std::chrono::milliseconds interval);
  ~ScanWatcher();
  ScanWatcher(const ScanWatcher&) = delete;
  ScanWatcher& operator=(const ScanWatcher&) = delete;

 private:
  ScanWatcher(std::filesystem::path root, WatchSink& sink, std::chrono::milliseconds interval, TreeScan first);
  void run();

  std::filesystem::path root_;
  WatchSink& sink_;
  std::chrono::milliseconds interval_;
  TreeScan last_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace vorin
