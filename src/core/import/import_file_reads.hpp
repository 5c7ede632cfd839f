#pragma once
// Reading a source's files for an import: capped reads and the link test of
// a path below a folder.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/project_fs.hpp"

namespace vorin {

// The file's bytes (a regular file, no link), none when it holds more than
// `cap` bytes, or the file layer's error.
FsResult<std::optional<std::string>> read_text_fallible(ProjectFs& fs, const Path& path, std::uint64_t cap);

// True when some path base/first, base/first/second, ... is a symbolic link,
// or when its link test fails.
bool path_crosses_link(ProjectFs& fs, const Path& base, const std::vector<std::string>& components);

}  // namespace vorin
