#pragma once
// The files this run's compiles wrote: the only files `compile_reveal` shows, so
// that a path handed to it can never make the desktop open a folder of its choosing.

#include <filesystem>
#include <mutex>
#include <set>

namespace vorin {

class CompiledFiles {
 public:
  // Remembers a main file a compile has written (its path as the compile was given it).
  void note(const std::filesystem::path& written);
  // Whether a compile of this run wrote `path` ("." and ".." taken as written).
  bool has(const std::filesystem::path& path) const;

 private:
  mutable std::mutex mutex_;
  std::set<std::filesystem::path> written_;
};

}  // namespace vorin
