#pragma once
// How many documents and templates refer to each asset.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/values/plain_value.hpp"
#include "core/files/project_files.hpp"

namespace vorin {

struct ProjectState;

using AssetRefCounts = std::map<std::string, std::uint32_t, std::less<>>;

// One document as the count sees it.
struct AssetRefSource {
  std::string_view path;                 // project-relative
  std::string_view text;                 // its Markdown
  const PlainValue* portrait = nullptr;  // its `portrait` value, if it has one
};

// The pictures under "_assets/" one document uses: its image links resolved
// against its path, and its portrait when that names an asset; sorted.
std::vector<std::string> document_asset_paths(const AssetRefSource& document);

// Each document and, when the templates folder exists, each template's body
// counts once for every asset it uses. A templates folder that cannot be
// listed is passed over.
AssetRefCounts asset_ref_counts(const std::vector<AssetRefSource>& documents, const ProjectFiles& files,
                                std::string_view lang);
// Over the documents of the open project's binder (folders skipped).
AssetRefCounts asset_ref_counts(const ProjectState& state);

// The count of one asset (0 when it has no entry).
std::uint32_t asset_ref_count(const AssetRefCounts& counts, std::string_view path);

}  // namespace vorin
