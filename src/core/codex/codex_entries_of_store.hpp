#pragma once
// The codex entries of the open project read from the node store: every
// document outside the trash whose path lies in a kind's folder. The caller
// holds the project lock.

#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/binder/node_store.hpp"
#include "core/codex/codex_entry.hpp"

namespace vorin {

// The entry of a live document in a kind's folder; `invalid` "{id} is not a
// Codex entry" for anything else, `not_found` for an unknown id.
Result<CodexEntry> codex_entry_of_node(const NodeStore& store, std::string_view id);

// Every entry, in path order (reading warnings are dropped).
std::vector<CodexEntry> codex_entries_of_store(const NodeStore& store);

}  // namespace vorin
