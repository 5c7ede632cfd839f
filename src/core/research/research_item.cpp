/*
 * Builds a listing item from a file's path and directory entry, starting from what the name tells
 * and letting a note's front matter refine it. The lookup compares paths one by one and returns a
 * copy of the item.
 */
#include "core/research/research_item.hpp"

#include <limits>

#include "core/research/research_names.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// A top-level front-matter key's text, trimmed; none when missing, not a text or blank.
std::optional<std::string> kept_text(const DocMeta& meta, const std::string& key) {
  const auto found = meta.kept.find(key);
  if (found == meta.kept.end() || !found->second.is_string()) return std::nullopt;
  const std::string_view trimmed = trim_white_space(found->second.get_ref<const std::string&>());
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace

ResearchItem research_item_of_path(std::string path, const FsEntry& entry, const StoredNode* node) {
  ResearchItem item;
  const std::string_view name = last_path_part(path);
  item.kind = research_kind_of_name(name);
  item.title = std::string(file_stem(name));
  if (node != nullptr && item.kind == ResearchKind::Note && !node->is_folder()) {
    const DocMeta& meta = node->meta();
    item.id = node->id;
    // The stem stays as the title unless the front matter has a title that is more than white
    // space.
    if (meta.title && !trim_white_space(*meta.title).empty()) item.title = *meta.title;
    item.source = kept_text(meta, "source");
    item.fetched = kept_text(meta, "fetched");
  }
  constexpr std::uint64_t kMaxBytes = std::numeric_limits<std::uint32_t>::max();
  // Clamped before the cast: 5 GiB (5368709120) becomes 4294967295, where a bare cast would wrap
  // to 1073741824.
  item.bytes = static_cast<std::uint32_t>(entry.len > kMaxBytes ? kMaxBytes : entry.len);
  item.large = entry.len > kLargeResearchBytes;
  // Moved last, because `name` is a view into `path`.
  item.path = std::move(path);
  return item;
}

std::optional<ResearchItem> find_research_item(const std::vector<ResearchItem>& items, std::string_view path) {
  for (const ResearchItem& item : items)
    if (item.path == path) return item;
  return std::nullopt;
}

}  // namespace vorin
