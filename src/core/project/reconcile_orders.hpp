#pragma once
// Settling the child order of every folder a rescan pass found: the order its
// folder file lists first (each id placing at most one child), then the
// children it does not list. A folder without a folder file gets one made up
// in memory, as does a made-up root, listing its children in that order.

#include <vector>

#include "core/project/reconcile_scan_node.hpp"

namespace vorin {

// Needs every node's id; dropped documents are left out of their folder.
void settle_orders(std::vector<ScanNode>& nodes);

}  // namespace vorin
