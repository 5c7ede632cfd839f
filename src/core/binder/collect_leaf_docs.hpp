#pragma once
// The documents under a binder node, depth-first in binder order.

#include <string>
#include <string_view>
#include <vector>

#include "core/binder/node_store.hpp"

namespace vorin {

// Appends the ids of the documents under `id` (the node itself when it is a
// document; nothing for an id the store does not hold). Folders add no ids.
void collect_leaf_docs(const NodeStore& store, std::string_view id, std::vector<std::string>& out);

}  // namespace vorin
