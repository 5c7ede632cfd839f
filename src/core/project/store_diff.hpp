#pragma once
// The change records between two binder stores: removed and modified
// documents (by id, in id order), then one tree_changed when the rendered
// binders differ.

#include <vector>

#include "core/values/external_change.hpp"
#include "core/binder/node_store.hpp"

namespace vorin {

std::vector<ExternalChange> diff_store_snapshots(const NodeStore& old_store, const NodeStore& new_store);

}  // namespace vorin
