#pragma once
// Deciding each node's id in a rescan pass. A node keeps the id its file
// claims unless another node took it first; nodes whose claim the last store
// holds at the same path go first, the others in path order. A node without
// its own id takes, in turn, the id the last store gave its path, the one the
// pending record keeps for it, a new id, or (a folder without a folder file)
// an id derived from its path.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/binder/node_store.hpp"
#include "core/project/reconcile_scan_node.hpp"

namespace vorin {

// The id the node's file claims, when it is a safe one.
std::optional<std::string> scan_node_claim(const ScanNode& node);

// What the pass knew of ids before it walked.
struct IdHistory {
  const NodeStore* previous = nullptr;  // the last pass's store; none while opening
  std::function<const StoredNode*(std::string_view path)> previous_at;
  // Opening only: the id the pending record keeps for a node at the path while
  // its file claims `claim`.
  std::function<std::optional<std::string>(const std::string& path, const std::optional<std::string>& claim)>
      recorded;
};

// Sets the id of every node not dropped; `adopt` is called, in the order the
// ids are given, for each node whose file does not carry its id and which is
// not stale.
void assign_ids(std::vector<ScanNode>& nodes, const IdHistory& history, const std::function<void(ScanNode&)>& adopt);

}  // namespace vorin
