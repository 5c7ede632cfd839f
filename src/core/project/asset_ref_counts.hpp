#pragma once
// How many documents and templates refer to each asset.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/project_files.hpp"

namespace vorin {

using AssetRefCounts = std::map<std::string, std::uint32_t, std::less<>>;

// The pictures under "_assets/" one document uses: its image links resolved
// against its path, and its `portrait` when that names an asset.
std::vector<std::string> document_asset_paths(std::string_view doc_path, std::string_view text);

// Each document (project-relative paths of the binder's documents) and, when
// the templates folder exists, each template counts once for every asset it
// uses. Documents that cannot be read count nothing; a templates folder that
// cannot be listed is passed over.
AssetRefCounts asset_ref_counts(const ProjectFiles& files, const std::vector<std::string>& document_paths,
                                std::string_view lang);

// The count of one asset (0 when it has no entry).
std::uint32_t asset_ref_count(const AssetRefCounts& counts, std::string_view path);

}  // namespace vorin
