#pragma once
// The asset operations on the open project: listing, adding picture data sent
// as text and importing a file from anywhere on the machine.

#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/assets/asset_store.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

// The project's files and picture size cache, references counted over its binder.
AssetContext asset_context(ProjectState& state);

// The caller holds the project lock.
Result<std::vector<AssetInfo>> assets_list_locked(ProjectState& state);
Result<std::vector<AssetInfo>> assets_list(OpenProject& project);

// Takes the project lock only to look up and to write; the picture is checked
// and converted without it.
Result<AssetAdded> asset_store_bytes(OpenProject& project, std::string_view name, std::string_view bytes);
// `data` is base64 or a data URL.
Result<AssetAdded> asset_add(OpenProject& project, std::string_view name, std::string_view data);
// `path` is absolute, read through the project's file-system interface.
Result<AssetAdded> asset_import(OpenProject& project, const Path& path);

}  // namespace vorin
