/*
 * Looks up each document of the old store in the new one by id and records what is gone or
 * differs, then compares the two rendered trees once. A document found only in the new store gets
 * no record of its own.
 */
#include "core/project/store_diff.hpp"

#include <algorithm>

namespace vorin {

std::vector<ExternalChange> diff_store_snapshots(const NodeStore& old_store, const NodeStore& new_store) {
  std::vector<const StoredNode*> old_docs;
  for (const auto& [id, node] : old_store.nodes) {
    if (node.doc()) old_docs.push_back(&node);
  }
  // Makes the order of the records independent of how the node map iterates.
  std::sort(old_docs.begin(), old_docs.end(), [](const StoredNode* a, const StoredNode* b) { return a->id < b->id; });
  std::vector<ExternalChange> changes;
  for (const StoredNode* old_node : old_docs) {
    auto it = new_store.nodes.find(old_node->id);
    const DocData* now = it == new_store.nodes.end() ? nullptr : it->second.doc();
    // An id that is still there but no longer belongs to a document counts as removed too.
    if (!now) {
      changes.push_back(DocRemoved{old_node->id});
      continue;
    }
    const DocData& before = *old_node->doc();
    if (before.hash != now->hash || before.meta != now->meta || before.counts != now->counts) {
      changes.push_back(DocModified{old_node->id, now->hash});
    }
  }
  if (store_binder_tree(old_store) != store_binder_tree(new_store)) changes.push_back(TreeChanged{});
  return changes;
}

}  // namespace vorin
