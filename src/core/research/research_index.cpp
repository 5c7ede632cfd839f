/*
 * Walks the research folder on disk, joins each file with the binder node of the same path and
 * sorts the resulting items by title. The scan yields raw files, research_index_items turns them
 * into sorted items, and the cap is applied as a separate last step. Callers that look up a path
 * therefore need the uncapped items. Nothing is cached between calls, so each one walks the folder
 * again.
 */
#include "core/research/research_index.hpp"

#include <algorithm>
#include <unordered_map>

#include "base/log_line.hpp"
#include "base/utf8.hpp"
#include "core/project/project_log_text.hpp"
#include "core/research/research_item.hpp"
#include "core/research/research_names.hpp"
#include "core/text/natural_order.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/char_properties.hpp"
#include "platform/unicode/normalization.hpp"

namespace vorin {
namespace {

bool is_skipped_research_name(std::string_view name) { return name.starts_with('.') || name.ends_with(kTmpSuffix); }

// The title decomposed, without its combining marks, lower-cased.
std::string sort_key_of(std::string_view title) {
  // Decomposing splits "É" into "E" and a combining accent, which the loop drops: "Élan" gets the
  // key "elan" and sorts among the e's.
  const std::string decomposed = to_nfd(title);
  std::string bare;
  bare.reserve(decomposed.size());
  for (std::size_t pos = 0; pos < decomposed.size();) {
    char32_t c = 0;
    const std::size_t length = decode_utf8(decomposed, pos, c);
    // A byte that does not decode is copied as it is and passed over by one; adding a length of 0
    // would leave the loop in place.
    if (length == 0) {
      bare += decomposed[pos++];
      continue;
    }
    if (!is_combining_mark(c)) bare.append(decomposed, pos, length);
    pos += length;
  }
  return to_lower_full(bare);
}

}  // namespace

Result<std::vector<ResearchFileEntry>> research_scan(ProjectState& state) {
  std::vector<ResearchFileEntry> files;
  const auto top = TRY(project_files_stat(state.files, kResearchFolder));
  if (!top || !top->is_dir) return files;
  std::vector<std::string> stack{std::string(kResearchFolder)};
  while (!stack.empty()) {
    const std::string folder = std::move(stack.back());
    stack.pop_back();
    auto listed = project_files_list_dir(state.files, folder);
    if (!listed.ok()) {
      if (folder == kResearchFolder) return std::move(listed).error();
      log_line(project_files_name_key(state.files, folder) + " not listed: " +
               app_error_text(state.files, listed.error()));
      continue;
    }
    for (FsEntry& entry : listed.value()) {
      // This covers folders too, so nothing below a hidden folder is visited.
      if (is_skipped_research_name(entry.name)) continue;
      std::string path = folder + "/" + entry.name;
      if (entry.is_dir) {
        stack.push_back(std::move(path));
      } else if (entry.is_file) {
        files.push_back({std::move(path), std::move(entry)});
      }
    }
  }
  return files;
}

Result<std::vector<ResearchItem>> research_index_items(ProjectState& state) {
  // The keys are views into the nodes' own path strings, so the map holds only while the store is
  // unchanged. If two nodes share a path, emplace keeps the first one met.
  std::unordered_map<std::string_view, const StoredNode*> by_path;
  for (const auto& [id, node] : state.store.nodes) by_path.emplace(node.path, &node);
  std::vector<ResearchFileEntry> files = TRY(research_scan(state));

  struct Keyed {
    std::string key;
    ResearchItem item;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(files.size());
  for (ResearchFileEntry& file : files) {
    // The lookup comes before the next statement moves file.path away.
    const auto node = by_path.find(file.path);
    ResearchItem item = research_item_of_path(std::move(file.path), file.entry,
                                              node == by_path.end() ? nullptr : node->second);
    std::string key = sort_key_of(item.title);
    keyed.push_back({std::move(key), std::move(item)});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    const auto order = natural_cmp(a.key, b.key);
    if (order != 0) return order < 0;
    // Titles that differ only in case or accents have equal keys; the path then decides, so the
    // order does not depend on the visiting order.
    return a.item.path < b.item.path;
  });
  std::vector<ResearchItem> items;
  items.reserve(keyed.size());
  for (Keyed& k : keyed) items.push_back(std::move(k.item));
  return items;
}

ResearchListing research_listing_of(std::vector<ResearchItem> items) {
  if (items.size() > kResearchListingCap) items.resize(kResearchListingCap);
  return ResearchListing{std::move(items)};
}

Result<ResearchListing> research_index_scan(ProjectState& state) {
  return research_listing_of(TRY(research_index_items(state)));
}

Result<ResearchItem> research_item_at_path(const std::vector<ResearchItem>& items, std::string_view path) {
  if (auto item = find_research_item(items, path)) return std::move(*item);
  return AppError::not_found(std::string(path));
}

}  // namespace vorin
