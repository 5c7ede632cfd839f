#pragma once
// An advisory lock (flock) on a file or folder, kept by the process until the
// last holder drops it. Other processes asking for it are refused at once; in
// one process every holder of the same file shares the one lock.

#include <filesystem>
#include <memory>

#include "core/files/fs_result.hpp"
#include "core/files/posix_file.hpp"

namespace vorin {

class HeldLock {
 public:
  virtual ~HeldLock() = default;
};

// EWOULDBLOCK when another process holds the lock.
FsResult<std::shared_ptr<HeldLock>> hold_exclusive_lock(const std::filesystem::path& path);
// The same on a file or folder already open.
FsResult<std::shared_ptr<HeldLock>> hold_exclusive_lock(UniqueFd fd);

}  // namespace vorin
