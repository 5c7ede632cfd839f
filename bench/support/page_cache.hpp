#pragma once
// Cold-read baselines: the page cache's copy of a folder's files dropped, so the
// next read of them comes from the disk. Only those files are dropped, not the
// machine's whole cache; the folders' own entries stay cached.

#include <filesystem>

namespace vorin::bench {

// Writes back and drops the cached pages of every regular file below `root`.
void drop_cached_pages(const std::filesystem::path& root);

}  // namespace vorin::bench
