/*
 * Sorts stored nodes into research and Codex by the text of their paths; of these tests, the
 * research one alone also looks at the trash.
 */
#include "core/binder/binder_places.hpp"

#include "core/binder/codex_kind_of_path.hpp"

namespace vorin {

bool is_research_folder_path(std::string_view path) {
  // The slash within the nine compared characters keeps "research-notes" out.
  return path == "research" || path.substr(0, 9) == "research/";
}

bool is_research_node(const StoredNode& node) { return !node.in_trash && is_research_folder_path(node.path); }

bool is_codex_folder(const StoredNode& node) { return node.is_folder() && is_codex_path(node.path); }

bool is_codex_entry(const StoredNode& node) {
  return !node.is_folder() && codex_kind_of_path(node.path).has_value();
}

bool is_codex_node(const StoredNode& node) { return is_codex_folder(node) || is_codex_entry(node); }

}  // namespace vorin
