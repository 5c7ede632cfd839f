#pragma once
// The places of the binder the operations tell apart: Codex nodes and
// research nodes.

#include <string_view>

#include "core/binder/node_store.hpp"

namespace vorin {

// "research" or a path below it.
bool is_research_folder_path(std::string_view path);
// In the research folder and not in the trash.
bool is_research_node(const StoredNode& node);
// A folder at or below "codex".
bool is_codex_folder(const StoredNode& node);
// A document that belongs to a Codex kind.
bool is_codex_entry(const StoredNode& node);
// Either of the two.
bool is_codex_node(const StoredNode& node);

}  // namespace vorin
