#pragma once
// The project's "_assets" folder: pictures named after their content, listed
// with their sizes and reference counts, added once per content.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/documents/document_records.hpp"
#include "core/assets/asset_prepare.hpp"
#include "core/assets/asset_ref_counts.hpp"
#include "core/assets/picture_size_cache.hpp"
#include "core/files/fs_entry.hpp"
#include "core/files/project_files.hpp"

namespace vorin {

inline constexpr std::string_view kAssetsFolder = "_assets";
// Stored files longer than this are flagged as large (20 MiB).
inline constexpr std::uint64_t kLargeAssetBytes = 20'971'520;

// What the asset operations use of the open project while its lock is held.
struct AssetContext {
  ProjectFiles& files;
  PictureSizeCache& sizes;
  // Counted when first needed.
  std::function<AssetRefCounts()> count_refs;
};

// The stored asset whose name carries the first 12 digits of `content_hash`
// (and ends in .png, .jpg or .gif); none when there is no "_assets" folder.
Result<std::optional<std::string>> asset_store_find_by_hash(const ProjectFiles& files, std::string_view content_hash);

// The record of the file `path` as listed in `entry`; the picture size comes
// from the cache while it matches the file, else from the file's header.
AssetInfo asset_info_of(const ProjectFiles& files, PictureSizeCache& sizes, std::string path, const FsEntry& entry,
                        std::uint32_t refs);
// Stats `path` first: a missing file is `not_found` with the path.
Result<AssetInfo> asset_info_at(const ProjectFiles& files, PictureSizeCache& sizes, std::string_view path,
                                const AssetRefCounts& refs);

// The answer for bytes whose content is already stored at `path`.
Result<AssetAdded> asset_added_existing(AssetContext& project, std::string_view path, std::string_view bytes);
// Writes the prepared picture into "_assets" (made when missing).
Result<AssetAdded> asset_store_write_new(AssetContext& project, const PreparedAsset& prepared);

// The pictures of "_assets" in path order; empty when there is no folder.
Result<std::vector<AssetInfo>> asset_store_list(AssetContext& project);

// Runs the step while the project's lock is held.
using AssetLockedStep = std::function<Result<std::optional<AssetAdded>>(AssetContext&)>;
using WithAssetLock = std::function<Result<std::optional<AssetAdded>>(const AssetLockedStep&)>;

// Stores a picture handed in under `name`: an existing copy of the same bytes
// is answered as it is; otherwise the picture is checked and prepared without
// the lock and written under it, looking for a copy once more first.
Result<AssetAdded> asset_store_bytes(const WithAssetLock& with_lock, std::string_view name,
                                     std::string_view bytes);

}  // namespace vorin
