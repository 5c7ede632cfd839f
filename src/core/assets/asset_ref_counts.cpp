/*
 * Tallies asset use by turning each document and each template into a list of asset paths and
 * adding one per list entry to a map. The project-state version gathers views of the open
 * documents and hands them to the version that takes a list, which then adds the templates. The
 * result is a snapshot that later edits don't touch.
 */
#include "core/assets/asset_ref_counts.hpp"

#include <algorithm>

#include "core/codex/codex_entry_reader.hpp"
#include "core/assets/asset_paths.hpp"
#include "core/project/project_state.hpp"
#include "core/templates/templates_folder.hpp"

namespace vorin {
namespace {

void count_each(AssetRefCounts& counts, const std::vector<std::string>& paths) {
  for (const auto& path : paths) ++counts[path];
}

}  // namespace

std::vector<std::string> document_asset_paths(const AssetRefSource& document) {
  std::vector<std::string> paths = asset_paths_of_text(document.path, document.text);
  if (auto portrait = read_portrait_ref(document.portrait)) {
    // The search needs the sorted order of `paths`. A portrait that the text also links to is
    // found here and not inserted again, so the document counts once for it.
    const auto at = std::lower_bound(paths.begin(), paths.end(), *portrait);
    if (at == paths.end() || *at != *portrait) paths.insert(at, std::move(*portrait));
  }
  return paths;
}

AssetRefCounts asset_ref_counts(const std::vector<AssetRefSource>& documents, const ProjectFiles& files,
                                std::string_view lang) {
  AssetRefCounts counts;
  for (const auto& document : documents) count_each(counts, document_asset_paths(document));
  auto folder = templates_folder_entry(files);
  // A failed lookup and an absent folder both end here, with the document counts kept.
  if (!folder || !folder.value()) return counts;
  auto templates = read_templates(files, lang);
  if (!templates) return counts;
  for (const auto& t : templates.value()) count_each(counts, asset_paths_of_text(t.id, t.body));
  return counts;
}

AssetRefCounts asset_ref_counts(const ProjectState& state) {
  std::vector<AssetRefSource> documents;
  for (const auto& [id, node] : state.store.nodes) {
    const DocData* doc = node.doc();
    if (!doc) continue;
    const auto portrait = doc->meta.kept.find("portrait");
    // The entry holds a pointer into `state`, which must stay unchanged until the counting is
    // done.
    documents.push_back(
        {node.path, doc->body, portrait == doc->meta.kept.end() ? nullptr : &portrait->second});
  }
  return asset_ref_counts(documents, state.files, state.config.lang);
}

std::uint32_t asset_ref_count(const AssetRefCounts& counts, std::string_view path) {
  const auto it = counts.find(path);
  return it == counts.end() ? 0 : it->second;
}

}  // namespace vorin
