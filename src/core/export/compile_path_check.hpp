#pragma once
// Where a compiled file may go: any absolute file path outside the project's
// manuscript, trash, codex and templates folders.

#include <filesystem>

#include "base/result.hpp"

namespace vorin {

// The path with "." dropped and each ".." taking back the component before it
// (kept when there is none but the root), without looking at the disk.
std::filesystem::path path_components(const std::filesystem::path& path);

// Nothing, or an `invalid` error: "not an absolute file path: {}" or
// "a compiled file can't go inside the project's {}/ folder".
Status compile_path_check(const std::filesystem::path& project_root, const std::filesystem::path& output);

}  // namespace vorin
