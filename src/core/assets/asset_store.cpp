/*
 * Recognises repeated content by carrying a hash of the incoming bytes in the file name and
 * searching for it before anything is written. Adding takes two locked steps with the preparation
 * between them, and the second step searches again because another caller may have stored the same
 * picture meanwhile. Adding and listing build their records through one function, which takes the
 * picture size from the shared cache or reads the file and fills the cache.
 */
#include "core/assets/asset_store.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "core/files/asset_link.hpp"
#include "core/values/content_hash.hpp"
#include "core/files/project_fs.hpp"
#include "platform/picture/picture_format.hpp"

namespace vorin {
namespace {

constexpr std::size_t kHashDigits = 12;

std::string asset_path(std::string_view name) { return std::string(kAssetsFolder) + "/" + std::string(name); }

// A length beyond 32 bits becomes 4294967295 instead of wrapping round to a small number.
std::uint32_t clamp_u32(std::uint64_t value) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

// The lower-cased text after the last "."; empty when there is none.
std::string lower_extension(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(path.substr(dot + 1));
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

// A plain file with the folder's name counts as no folder, while a failed stat is passed on as an
// error.
Result<bool> assets_folder_exists(const ProjectFiles& files) {
  const auto entry = TRY(project_files_stat(files, kAssetsFolder));
  return entry.has_value() && entry->is_dir;
}

}  // namespace

Result<std::optional<std::string>> asset_store_find_by_hash(const ProjectFiles& files, std::string_view content_hash) {
  if (!TRY(assets_folder_exists(files))) return std::optional<std::string>();
  // The dash and the dot pin the digits to the end of the name: a hash starting with 0123456789ab
  // matches "cat-0123456789ab.png" but not a name that has those digits elsewhere.
  const std::string mark = "-" + std::string(content_hash.substr(0, kHashDigits)) + ".";
  static constexpr std::array<std::string_view, 3> kStoredExtensions = {"png", "jpg", "gif"};
  for (const FsEntry& entry : TRY(project_files_list_dir(files, kAssetsFolder))) {
    if (entry.is_dir) continue;
    for (std::string_view ext : kStoredExtensions)
      if (entry.name.ends_with(mark + std::string(ext))) return std::optional<std::string>(asset_path(entry.name));
  }
  return std::optional<std::string>();
}

AssetInfo asset_info_of(const ProjectFiles& files, PictureSizeCache& sizes, std::string path, const FsEntry& entry,
                        std::uint32_t refs) {
  AssetInfo info;
  info.bytes = clamp_u32(entry.len);
  info.format = lower_extension(path);
  info.refs = refs;
  // Both length and modification time must match for the cached size to be used; otherwise the
  // whole file is read.
  if (auto cached = sizes.find(path, entry.len, entry.modified)) {
    info.width = cached->first;
    info.height = cached->second;
  } else if (auto bytes = project_files_read(files, path)) {
    if (auto size = image_dimensions(bytes.value())) {
      info.width = size->width;
      info.height = size->height;
    }
    // Also stored when no size could be found, so 0 by 0 is remembered and the file isn't read
    // again until it changes. A file that can't be read never gets here and is tried again on the
    // next call.
    sizes.store(path, entry.len, entry.modified, info.width, info.height);
  }
  info.path = std::move(path);
  return info;
}

Result<AssetInfo> asset_info_at(const ProjectFiles& files, PictureSizeCache& sizes, std::string_view path,
                                const AssetRefCounts& refs) {
  const auto entry = TRY(project_files_stat(files, path));
  if (!entry) return AppError::not_found(std::string(path));
  return asset_info_of(files, sizes, std::string(path), *entry, asset_ref_count(refs, path));
}

Result<AssetAdded> asset_added_existing(AssetContext& project, std::string_view path, std::string_view bytes) {
  const auto stored = TRY(project_files_stat(project.files, path));
  if (!stored) return AppError::not_found(std::string(path));
  AssetAdded added;
  added.asset = asset_info_of(project.files, project.sizes, std::string(path), *stored,
                              asset_ref_count(project.count_refs(), path));
  const std::uint64_t length = stored->len;
  // Comparing lengths first saves reading the file when they differ. The name carries the hash of
  // the bytes handed in, not of those stored, so a match by name can still hold other bytes, which
  // is reported as converted.
  bool same = length == bytes.size();
  if (same) same = TRY(project_files_read(project.files, path)) == bytes;
  added.deduped = true;
  added.converted = !same;
  added.large = length > kLargeAssetBytes;
  return added;
}

Result<AssetAdded> asset_store_write_new(AssetContext& project, const PreparedAsset& prepared) {
  const auto folder = TRY(project_files_stat(project.files, kAssetsFolder));
  if (!folder) TRY(project_files_create_dirs_synced(project.files, kAssetsFolder));
  const std::string path = asset_path(prepared.file_name);
  TRY(project_files_write_recorded(project.files, path, prepared.bytes));
  // A document may already link to this path, so a newly written asset need not start with zero
  // references.
  const AssetRefCounts refs = project.count_refs();
  AssetAdded added;
  // Looking at the file after the write gives the record, and the size cache, the length and time
  // that are really on disk.
  added.asset = TRY(asset_info_at(project.files, project.sizes, path, refs));
  added.converted = prepared.converted;
  added.large = prepared.bytes.size() > kLargeAssetBytes;
  return added;
}

Result<std::vector<AssetInfo>> asset_store_list(AssetContext& project) {
  std::vector<AssetInfo> assets;
  if (!TRY(assets_folder_exists(project.files))) return assets;
  // One count serves the whole listing, and it is skipped when there is no folder.
  const AssetRefCounts refs = project.count_refs();
  for (const FsEntry& entry : TRY(project_files_list_dir(project.files, kAssetsFolder))) {
    if (entry.is_dir || entry.name.ends_with(kTmpSuffix) || !is_image_name(entry.name)) continue;
    std::string path = asset_path(entry.name);
    // Looked up before `path` is moved from; inside the call below, the order of the two arguments
    // would not be fixed.
    const std::uint32_t count = asset_ref_count(refs, path);
    assets.push_back(asset_info_of(project.files, project.sizes, std::move(path), entry, count));
  }
  std::sort(assets.begin(), assets.end(), [](const AssetInfo& a, const AssetInfo& b) { return a.path < b.path; });
  return assets;
}

Result<AssetAdded> asset_store_bytes(const WithAssetLock& with_lock, std::string_view name,
                                     std::string_view bytes) {
  const std::string hash = content_hash(bytes);
  // Shared by both locked steps. An empty optional means no copy was found, while a failure while
  // looking ends the whole call.
  auto existing_copy = [&](AssetContext& project) -> Result<std::optional<AssetAdded>> {
    const auto path = TRY(asset_store_find_by_hash(project.files, hash));
    if (!path) return std::optional<AssetAdded>();
    return std::optional<AssetAdded>(TRY(asset_added_existing(project, *path, bytes)));
  };
  // Empty input skips this first search and goes straight to preparation.
  if (!bytes.empty())
    if (auto found = TRY(with_lock(existing_copy))) return std::move(*found);
  // Needs only the name and the bytes, nothing of the project, so it can run without holding the
  // lock.
  const PreparedAsset prepared = TRY(prepare_asset_bytes(name, bytes));
  AssetAdded added;
  // The answer leaves through `added`; the empty optional returned below only satisfies the step's
  // type. Without the second search, two callers with the same new picture could both write it.
  TRY(with_lock([&](AssetContext& project) -> Result<std::optional<AssetAdded>> {
    if (auto found = TRY(existing_copy(project))) added = std::move(*found);
    else added = TRY(asset_store_write_new(project, prepared));
    return std::optional<AssetAdded>();
  }));
  return added;
}

}  // namespace vorin
