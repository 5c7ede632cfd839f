#pragma once
// Whole-file writes that never leave a half-written file: a temporary ".vorin-tmp" beside the
// target, fsync, rename over the target, fsync of the folder.

#include <filesystem>
#include <string_view>

#include "base/result.hpp"

namespace vorin {

Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes, unsigned mode = 0644);

// Reads a whole file; kind io with the path on failure (not_found when it is missing).
Result<std::string> read_whole_file(const std::filesystem::path& path);

}  // namespace vorin
