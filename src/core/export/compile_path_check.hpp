#pragma once
// Where a compiled file may go: any absolute file path that replaces nothing the
// project reads or keeps: not its own files ("vorin.yaml", "timeline.yaml", ...)
// and nothing inside its kept folders (manuscript, trash, codex, templates,
// research, pictures, the working folder, the history). Elsewhere in the project
// folder (an "exports" folder) a compiled file is welcome.

#include <filesystem>

#include "base/result.hpp"

namespace vorin {

// The path with "." dropped and each ".." taking back the component before it
// (kept when there is none but the root), without looking at the disk.
std::filesystem::path path_components(const std::filesystem::path& path);

// Nothing, or an `invalid` error: "not an absolute file path: {}", or the refusal
// of compile_target_check.
Status compile_path_check(const std::filesystem::path& project_root, const std::filesystem::path& output);

// Whether a compile may write the file `target` (absolute): resolved as the disk
// resolves it (links and ".." of the folders that exist), it must not be one of the
// project's own files ("a compiled file can't replace the project's {}") nor lie in
// one of its kept folders ("a compiled file can't go inside the project's {}/ folder").
Status compile_target_check(const std::filesystem::path& project_root, const std::filesystem::path& target);

}  // namespace vorin
