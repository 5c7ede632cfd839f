#pragma once
// Creation of a fresh file for writing. A regular file already at the path (a
// temporary file left by a crash) is removed and the creation tried again, at
// most three removals; a folder, a link or a device there is never removed.

#include <filesystem>

#include "core/files/posix_file.hpp"

namespace vorin {

inline constexpr int kMaxStaleRemovals = 3;
inline constexpr const char* kRefuseNonRegularTmp = "refusing a non-regular tmp file";

// Permission bits 0666, or 0600 when private (both under the process's umask).
FsResult<UniqueFd> create_fresh_file(const std::filesystem::path& path, bool private_mode);
// The same for the entry `name` of the open folder `dir` (or AT_FDCWD and a path).
FsResult<UniqueFd> create_fresh_file_at(int dir, const char* name, bool private_mode);

}  // namespace vorin
