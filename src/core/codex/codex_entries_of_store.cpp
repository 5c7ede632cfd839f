/*
 * Builds codex entries from store nodes, where one shared filter decides for both the single
 * lookup and the full list what counts as an entry.
 */
#include "core/codex/codex_entries_of_store.hpp"

#include <algorithm>

#include "core/codex/codex_entry_reader.hpp"
#include "core/codex/codex_kind_of_path.hpp"

namespace vorin {
namespace {

std::optional<CodexEntry> entry_of(const StoredNode& node) {
  if (node.in_trash || node.doc() == nullptr) return std::nullopt;
  const std::optional<CodexKindRef> kind = codex_kind_of_path(node.path);
  if (!kind) return std::nullopt;
  std::vector<std::string> warnings;
  return read_codex_front_matter(node.id, node.path, *kind, node_display_title(node), node.meta(), warnings);
}

}  // namespace

// An unknown id leaves with the store's own error; a node that is found but fails the filter gives
// `invalid`.
Result<CodexEntry> codex_entry_of_node(const NodeStore& store, std::string_view id) {
  const StoredNode* node = TRY(store_find_node(store, id));
  std::optional<CodexEntry> entry = entry_of(*node);
  if (!entry) return AppError::invalid(std::string(id) + " is not a Codex entry");
  return std::move(*entry);
}

std::vector<CodexEntry> codex_entries_of_store(const NodeStore& store) {
  std::vector<CodexEntry> entries;
  for (const auto& [id, node] : store.nodes)
    if (auto entry = entry_of(node)) entries.push_back(std::move(*entry));
  // Paths compare byte by byte, so "Z.md" comes before "a.md", whatever order the store's nodes
  // are walked in.
  std::sort(entries.begin(), entries.end(), [](const CodexEntry& a, const CodexEntry& b) { return a.path < b.path; });
  return entries;
}

}  // namespace vorin
