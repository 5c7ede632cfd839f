#pragma once
// The binder store a rescan pass ends with: one stored node per node not
// dropped, under the id the pass gave it, and the trash's top level sorted by
// its titles without case.

#include <cstddef>
#include <vector>

#include "core/binder/node_store.hpp"
#include "core/project/reconcile_scan_node.hpp"

namespace vorin {

// Moves the records out of `nodes`; `manuscript` is the manuscript folder's
// index, `trash_items` those of the trash's top level.
NodeStore assemble_store(std::vector<ScanNode>& nodes, std::size_t manuscript,
                         const std::vector<std::size_t>& trash_items);

}  // namespace vorin
