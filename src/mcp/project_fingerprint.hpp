#pragma once
// The stamps of every file a tool call of vorin-mcp may read (the project file,
// "manuscript", "trash", "codex" and the scene memories), so that a view loaded
// once serves later calls while they are all unchanged: the rescan's proof (see
// docs/rescan-reuse.md) applied to the whole view.

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/files/project_fs.hpp"

namespace vorin::mcp {

struct ProjectFingerprint {
  // Each listed entry (folders too) by project-relative path, in path order; a
  // folder that could not be listed is there with an empty stamp.
  std::vector<std::pair<std::string, FileStamp>> entries;
  // Every entry changed more than a tick before the walk began: a load started
  // after the walk read what these stamps stand for.
  bool settled = false;
};

// None when the file layer keeps no stamps.
std::optional<ProjectFingerprint> project_fingerprint(ProjectFs& fs, const std::string& root, std::size_t threads);

}  // namespace vorin::mcp
