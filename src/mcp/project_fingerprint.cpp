/*
 * Decides whether a loaded view can serve again, by comparing two walks of the project's folders.
 * list_view_folders takes the listings, project_fingerprint judges their stamps, and
 * fingerprint_vouches_for sets the earlier result against the new one. No file contents are read
 * here, and a doubtful stamp makes the answer no.
 */
#include "mcp/project_fingerprint.hpp"

#include "core/ai/scene_memory_file.hpp"
#include "core/project/rescan_memo.hpp"

namespace vorin::mcp {

FolderListings list_view_folders(ProjectFs& fs, const std::string& root, std::size_t threads) {
  const Path base(root);
  // Made relative to the project folder, as the listings are keyed by project-relative path.
  const std::string memory_dir = scene_memory_dir(base).lexically_relative(base).generic_string();
  auto list = [&](const std::string& folder) -> Result<std::vector<FsEntry>> {
    const Path abs = folder.empty() ? base : base / folder;
    auto entries = fs.list_dir(abs);
    if (!entries) return AppError::io(abs.string(), entries.error());
    return std::move(entries).value();
  };
  auto descend = [](std::string_view folder, const FsEntry&) { return !folder.empty(); };
  return list_folders_ahead(list, {"", "manuscript", "trash", "codex", memory_dir}, descend, threads);
}

ProjectFingerprint project_fingerprint(FolderListings listings, std::chrono::system_clock::time_point walk_start) {
  ProjectFingerprint fingerprint;
  fingerprint.stamped = true;
  fingerprint.settled = true;
  for (const auto& [folder, listed] : listings) {
    if (!listed.ok()) continue;
    for (const FsEntry& entry : listed.value()) {
      if (!entry.stamp) {
        fingerprint.stamped = false;
        fingerprint.settled = false;
        // Leaves this folder only. Later folders can't turn `settled` true again, since it is
        // and-ed with its old value.
        break;
      }
      fingerprint.settled = fingerprint.settled && stamp_vouches_for_read(*entry.stamp, walk_start);
    }
  }
  fingerprint.listings = std::move(listings);
  return fingerprint;
}

bool fingerprint_vouches_for(const ProjectFingerprint& before, const ProjectFingerprint& now) {
  // `now.settled` is not asked for: a match means its stamps equal those of `before`, which are
  // settled.
  if (!before.stamped || !before.settled || !now.stamped) return false;
  // With equal sizes, finding each old folder in `now` proves the same set; 2 folders against 3
  // fails here, so an added folder is noticed.
  if (before.listings.size() != now.listings.size()) return false;
  for (const auto& [folder, listed] : before.listings) {
    const auto found = now.listings.find(folder);
    if (found == now.listings.end() || found->second.ok() != listed.ok()) return false;
    if (listed.ok() && found->second.value() != listed.value()) return false;
  }
  return true;
}

}  // namespace vorin::mcp
