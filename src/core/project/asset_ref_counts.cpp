/*
 * Tallies asset use by turning each text into a list of asset paths and adding one per listed path
 * to a map. Documents also contribute the portrait from their parsed metadata, templates only the
 * links of their body. A failed read or listing lowers the counts and is not reported.
 */
#include "core/project/asset_ref_counts.hpp"

#include <algorithm>

#include "core/codex/codex_entry_reader.hpp"
#include "core/project/asset_paths.hpp"
#include "core/project/document.hpp"
#include "core/project/templates_folder.hpp"

namespace vorin {
namespace {

void count_each(AssetRefCounts& counts, const std::vector<std::string>& paths) {
  // A new path starts at 0, so its first use makes 1. A path repeated within one list would count
  // twice.
  for (const auto& path : paths) ++counts[path];
}

}  // namespace

std::vector<std::string> document_asset_paths(std::string_view doc_path, std::string_view text) {
  std::vector<std::string> paths = asset_paths_of_text(doc_path, text);
  if (auto parsed = parse_document(text)) {
    const auto& kept = parsed.value().meta.kept;
    const auto it = kept.find("portrait");
    // The binary search and the insertion need the paths sorted. A portrait that the text also
    // links to is found and not added, so the document counts once for it.
    if (it != kept.end())
      if (auto portrait = read_portrait_ref(&it->second))
        if (!std::binary_search(paths.begin(), paths.end(), *portrait))
          paths.insert(std::lower_bound(paths.begin(), paths.end(), *portrait), std::move(*portrait));
  }
  return paths;
}

AssetRefCounts asset_ref_counts(const ProjectFiles& files, const std::vector<std::string>& document_paths,
                                std::string_view lang) {
  AssetRefCounts counts;
  for (const auto& doc_path : document_paths) {
    auto text = project_files_read_opt(files, doc_path);
    if (!text || !text.value()) continue;
    count_each(counts, document_asset_paths(doc_path, **text));
  }
  auto folder = templates_folder_entry(files);
  if (!folder || !folder.value()) return counts;
  auto templates = list_templates(files, lang);
  if (!templates) return counts;
  for (const auto& t : templates.value()) count_each(counts, asset_paths_of_text(t.id, t.body));
  return counts;
}

std::uint32_t asset_ref_count(const AssetRefCounts& counts, std::string_view path) {
  const auto it = counts.find(path);
  return it == counts.end() ? 0 : it->second;
}

}  // namespace vorin
