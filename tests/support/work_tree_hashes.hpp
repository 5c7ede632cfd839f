#pragma once
// Hears of every work-tree file libgit2 reads to hash it (it loads the filters
// of each such file first): how many files a checkpoint read again, and a
// place where a test can hold a commit in the middle of its work-tree step.
// Process-wide while it lives; one at a time.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace vorin::test {

class WorkTreeHashes {
 public:
  // `on_hash` runs on the hashing thread for each file, before it is read.
  explicit WorkTreeHashes(std::function<void(const std::string& path)> on_hash = {});
  ~WorkTreeHashes();
  WorkTreeHashes(const WorkTreeHashes&) = delete;
  WorkTreeHashes& operator=(const WorkTreeHashes&) = delete;

  // The project-relative paths hashed since the last clear, in order.
  std::vector<std::string> paths() const;
  void clear();

  // Called by the filter.
  void heard(const std::string& path);

 private:
  std::function<void(const std::string&)> on_hash_;
  mutable std::mutex mutex_;
  std::vector<std::string> paths_;
};

// Holds the first file hashed from now on (inside a commit's comparison or
// staging) until release(), or for at most a long while when nothing releases it.
class FirstHashHold {
 public:
  FirstHashHold();
  // Waits until a hash is held; false after a long while without one.
  bool wait_until_held();
  void release();
  // The hold ended by release(), not by waiting too long.
  bool released_in_time();

 private:
  std::mutex mutex_;
  std::condition_variable moved_;
  bool held_ = false;
  bool released_ = false;
  bool in_time_ = false;
  WorkTreeHashes hashes_;
};

}  // namespace vorin::test
