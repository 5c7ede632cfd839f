#include "mcp/project_fingerprint.hpp"

#include <algorithm>

#include "core/ai/scene_memory_file.hpp"
#include "core/project/folder_listings.hpp"
#include "core/project/rescan_memo.hpp"

namespace vorin::mcp {

FolderListings list_view_folders(ProjectFs& fs, const std::string& root, std::size_t threads) {
  const Path base(root);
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

std::optional<ProjectFingerprint> project_fingerprint(const FolderListings& listings,
                                                      std::chrono::system_clock::time_point walk_start) {
  ProjectFingerprint fingerprint;
  fingerprint.settled = true;
  for (const auto& [folder, listed] : listings) {
    if (!listed.ok()) {
      fingerprint.entries.emplace_back(folder, FileStamp{});
      continue;
    }
    for (const FsEntry& entry : listed.value()) {
      if (!entry.stamp) return std::nullopt;
      fingerprint.settled = fingerprint.settled && stamp_vouches_for_read(*entry.stamp, walk_start);
      fingerprint.entries.emplace_back(join_listed_path(folder, entry.name), *entry.stamp);
    }
  }
  std::sort(fingerprint.entries.begin(), fingerprint.entries.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return fingerprint;
}

}  // namespace vorin::mcp
