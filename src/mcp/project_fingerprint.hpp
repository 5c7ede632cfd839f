#pragma once
// The stamps of every file a tool call of vorin-mcp may read (the project file,
// "manuscript", "trash", "codex" and the scene memories), so that a view loaded
// once serves later calls while they are all unchanged: the rescan's proof (see
// docs/rescan-reuse.md) applied to the whole view.

#include <chrono>
#include <string>

#include "core/files/project_fs.hpp"
#include "core/project/folder_listings.hpp"

namespace vorin::mcp {

struct ProjectFingerprint {
  // Each listed folder's entries with their stamps, by project-relative path; a
  // folder that could not be listed is there with its error.
  FolderListings listings;
  // Every entry has a stamp (a file layer that keeps none gives a fingerprint
  // that never matches).
  bool stamped = false;
  // Every entry changed more than a tick before the walk began: a load started
  // after the walk read what these stamps stand for.
  bool settled = false;
};

// The folders a tool call may read, listed (on up to `threads` threads) from the
// project folder itself (not descended) and "manuscript", "trash", "codex" and the
// scene memories (every folder below them), by project-relative path.
FolderListings list_view_folders(ProjectFs& fs, const std::string& root, std::size_t threads);

// The fingerprint of those listings, taken by a walk that began at `walk_start`.
ProjectFingerprint project_fingerprint(FolderListings listings, std::chrono::system_clock::time_point walk_start);

// Whether a view loaded after walk `before` may answer for walk `now`: both
// stamped, `before` settled, and every folder listed alike (entries, kinds and
// stamps; a folder that could not be listed matches one that could not either).
bool fingerprint_vouches_for(const ProjectFingerprint& before, const ProjectFingerprint& now);

}  // namespace vorin::mcp
