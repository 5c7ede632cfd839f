/*
 * Connects the asset store to an open project by building an AssetContext from its locked state.
 * Text data and imported files both end in asset_store_bytes, which gives the store a way to take
 * the lock instead of a lock already held.
 */
#include "core/assets/asset_operations.hpp"

#include "core/assets/asset_import.hpp"
#include "core/assets/image_data_text.hpp"

namespace vorin {

AssetContext asset_context(ProjectState& state) {
  // The counting function refers to `state`, so the context must not outlive the lock it was made
  // under.
  return AssetContext{state.files, picture_sizes_of(state), [&state] { return asset_ref_counts(state); }};
}

// The temporary guard lives until the full expression ends, so the lock covers the whole listing.
Result<std::vector<AssetInfo>> assets_list(OpenProject& project) { return assets_list_locked(*project_lock(project)); }

Result<std::vector<AssetInfo>> assets_list_locked(ProjectState& state) {
  AssetContext context = asset_context(state);
  return asset_store_list(context);
}

Result<AssetAdded> asset_store_bytes(OpenProject& project, std::string_view name, std::string_view bytes) {
  // Each step locks anew and builds a fresh context, as the project may have changed since the
  // step before.
  const WithAssetLock with_lock = [&project](const AssetLockedStep& step) {
    ProjectGuard guard = project_lock(project);
    AssetContext context = asset_context(*guard);
    return step(context);
  };
  return asset_store_bytes(with_lock, name, bytes);
}

Result<AssetAdded> asset_add(OpenProject& project, std::string_view name, std::string_view data) {
  const std::string bytes = TRY(decode_image_data(data));
  return asset_store_bytes(project, name, bytes);
}

Result<AssetAdded> asset_import(OpenProject& project, const Path& path) {
  // The lock ends with this statement; the shared pointer keeps the file system alive during the
  // unlocked read.
  std::shared_ptr<ProjectFs> fs = project_lock(project)->files.fs;
  const ImportedFile file = TRY(read_imported_file(*fs, path));
  return asset_store_bytes(project, file.name, file.bytes);
}

}  // namespace vorin
