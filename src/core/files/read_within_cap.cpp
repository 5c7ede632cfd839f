#include "core/files/read_within_cap.hpp"

#include "base/log_line.hpp"

namespace vorin {

FsResult<std::string> read_within_cap(ProjectFs& fs, const Path& path, std::uint64_t cap) {
  auto bytes = fs.read_regular_capped(path, cap);
  if (!bytes) return bytes;
  if (bytes->size() > cap) {
    log_line(path.string() + ": larger than " + std::to_string(cap) + " bytes, left out");
    return OsError::custom(kFileTooLarge);
  }
  return bytes;
}

}  // namespace vorin
