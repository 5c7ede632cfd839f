#pragma once
// SweptFolders: the folders of a project whose stale temporary files this process
// has already removed. Inside a project only the process holding the project lock
// writes, and a sweep passes over that process's own temporaries, so a folder swept
// once holds no temporary of an ended writer that a later sweep could find: the
// next atomic write into it skips listing it again. Safe to use from any thread.

#include <mutex>
#include <string>
#include <unordered_set>

namespace vorin {

class SweptFolders {
 public:
  bool contains(const std::string& folder) const;
  void add(std::string folder);

 private:
  mutable std::mutex mutex_;
  std::unordered_set<std::string> folders_;
};

}  // namespace vorin
