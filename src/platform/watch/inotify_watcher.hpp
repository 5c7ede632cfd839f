#pragma once
// Recursive folder watching through inotify: one watch per folder of the tree,
// folders created or moved in later are added as they appear. Symbolic links
// below the watched folder are not followed.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "base/result.hpp"
#include "platform/watch/fs_event.hpp"

namespace vorin {

class InotifyWatcher {
 public:
  // Watches `root` and everything below it, reporting to `sink` from the
  // watcher's own thread until dropped. The error is the watcher's own text.
  static Result<std::unique_ptr<InotifyWatcher>, std::string> start(const std::filesystem::path& root,
                                                                       WatchSink& sink);
  ~InotifyWatcher();
  InotifyWatcher(const InotifyWatcher&) = delete;
  InotifyWatcher& operator=(const InotifyWatcher&) = delete;

 private:
  InotifyWatcher(std::filesystem::path root, WatchSink& sink, int inotify_fd, int stop_fd);
  // Adds watches for `dir` and every folder below it. When `report` is set,
  // everything found below `dir` is reported as created (it may have appeared
  // before its folder was watched).
  Status add_tree(const std::filesystem::path& dir, bool is_root, bool report);
  void drop_tree(const std::filesystem::path& dir);
  void run();
  void handle_buffer(const char* data, std::size_t size);

  std::filesystem::path root_;
  WatchSink& sink_;
  int inotify_fd_;
  int stop_fd_;
  std::map<int, std::filesystem::path> dirs_;  // watch descriptor -> folder
  std::thread thread_;
};

}  // namespace vorin
