#pragma once
// Where a codex entry's file goes: a free name in its kind's folder, and its
// place at the end of that folder's children.

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/binder/node_store.hpp"
#include "core/binder/codex_kind.hpp"

namespace vorin {

struct ProjectState;

// The last component of an entry's path without ".md".
std::string entry_file_stem(std::string_view path);

// The path of a new file of the stem in the folder: the first free name there.
Result<std::string> free_path_in(ProjectState& state, const std::string& folder, const std::string& stem);

// The same in the kind's folder, the folder made when missing.
Result<std::string> free_entry_path(ProjectState& state, const CodexKindRef& kind, const std::string& stem);

// The entry joins the end of its kind folder node's children, when the store has that node.
void append_to_kind_folder(NodeStore& store, const std::string& tag, std::string_view id);

}  // namespace vorin
