#pragma once
// Reading a project file that must be a regular file of bounded size: opened
// without following a link and without blocking on a FIFO, checked after
// opening, and read up to the cap. A larger file is refused and logged.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/files/project_fs.hpp"

namespace vorin {

struct ProjectFiles;

// The size above which a project file (settings, document, entry, memory) is left out.
inline constexpr std::uint64_t kProjectFileReadCap = 100ull * 1024 * 1024;
// The size above which a file does not count as a document (a scene, a codex entry,
// a research note, a revision baseline): a renamed video or a sync accident, not
// writing. The history keeps no larger file either; a novel of 500,000 words takes
// a few megabytes.
inline constexpr std::uint64_t kDocumentReadCap = 20ull * 1024 * 1024;

// The file's bytes; the file layer's error, or "file too large" (logged with the path).
FsResult<std::string> read_within_cap(ProjectFs& fs, const Path& path, std::uint64_t cap = kProjectFileReadCap);

// A read of `path` up to cap+1 bytes already made (a batch of one folder's files),
// answered as read_within_cap answers it.
FsResult<std::string> within_cap(FsResult<std::string> bytes, const Path& path, std::uint64_t cap = kProjectFileReadCap);

// A project file by its path below the root, read as read_within_cap reads it:
// none when it does not exist, `busy` while another program holds it, else the
// `io` error (a larger file's says "file too large").
Result<std::optional<std::string>> project_files_read_within_cap_opt(const ProjectFiles& files, std::string_view rel,
                                                                     std::uint64_t cap = kProjectFileReadCap);

}  // namespace vorin
