#pragma once
// Reading a project's text files ahead of loading it, so that a folder whose
// files are fetched on first access (a synced or network folder) is local by
// the time the load reads it.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "core/files/project_fs.hpp"
#include "core/project/open_prefetch.hpp"

namespace vorin {

inline constexpr std::uint64_t kWarmFileMaxBytes = 2 * 1024 * 1024;
inline constexpr std::size_t kWarmWorkers = 16;

// Appends the files below `folder` whose extension (lower-cased) is one of
// `extensions` and whose size is at most 2 MiB; names beginning with "." or
// ending with ".vorin-tmp" are passed over, unlistable folders skipped.
void collect_files(ProjectFs& fs, const Path& folder, const std::vector<std::string_view>& extensions,
                   bool into_subfolders, std::vector<Path>& out);

// The Markdown and YAML files of the project folder itself and of "manuscript",
// "trash" and "codex", the Markdown files of "research" and the logs of
// ".vorin/stats", sorted by path. Never fails.
std::vector<Path> warm_file_list(ProjectFs& fs, const Path& project_folder);

// Called from the reading threads after each file, with the files done so far
// and the total; the caller throttles what it reports.
using ProgressFn = std::function<void(std::size_t done, std::size_t total)>;

// Reads every file once on up to `workers` threads, discarding any error; returns
// when all have been read. The bytes are discarded, or with `keep` kept there with
// their stamps (as regular files, not links) under their paths relative to
// `project_folder`.
void warm_files(ProjectFs& fs, const std::vector<Path>& files, std::size_t workers, const ProgressFn& progress,
                OpenPrefetch* keep = nullptr, const Path& project_folder = {});

}  // namespace vorin
