#include "core/files/read_within_cap.hpp"

#include "base/log_line.hpp"

namespace vorin {

FsResult<std::string> read_within_cap(ProjectFs& fs, const Path& path, std::uint64_t cap) {
  return within_cap(fs.read_regular_capped(path, cap), path, cap);
}

FsResult<std::string> within_cap(FsResult<std::string> bytes, const Path& path, std::uint64_t cap) {
  if (!bytes) return bytes;
  if (bytes->size() > cap) {
    log_line(path.string() + ": larger than " + std::to_string(cap) + " bytes, left out");
    return OsError::custom(kFileTooLarge);
  }
  return bytes;
}

}  // namespace vorin
