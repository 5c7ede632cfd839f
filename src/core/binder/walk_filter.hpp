#pragma once
// Which listed folder entries the walks of a project take in: the rescan's
// walks of "manuscript", "trash" and the Codex kind folders, and the project
// view of vorin-mcp. One rule, so the app and the server see the same files.

#include <string_view>

#include "core/files/fs_entry.hpp"

namespace vorin {

// True for names starting with "." or "~", "_folder.yaml", names ending in
// ".vorin-tmp" (an atomic write under way), sync-conflict copy names, and
// files whose name does not end in ".md" (compared case-sensitively).
bool is_skipped_name(std::string_view name, bool is_dir);

// A folder or a regular file as listed; a symbolic link, FIFO, device or
// socket is neither, so a walk never follows a link nor opens a special file.
bool is_folder_or_regular_file(const FsEntry& entry);

// is_skipped_name, and every entry that is neither a folder nor a regular file.
bool is_skipped_listed_entry(const FsEntry& entry);

}  // namespace vorin
