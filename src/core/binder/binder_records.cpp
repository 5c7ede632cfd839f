/*
 * Looks up a node in a rendered tree and lists siblings as pairs of folder flag and id.
 */
#include "core/binder/binder_records.hpp"

namespace vorin {

const BinderNode* find_node_by_id(const BinderNode& tree, std::string_view id) {
  if (tree.id == id) return &tree;
  for (const BinderNode& child : tree.children) {
    // The pointer leads into the caller's tree and lasts no longer than that node.
    if (const BinderNode* found = find_node_by_id(child, id)) return found;
  }
  return nullptr;
}

std::vector<std::pair<bool, std::string>> binder_child_refs(const SharedList<BinderNode>& nodes) {
  std::vector<std::pair<bool, std::string>> refs;
  refs.reserve(nodes.size());
  for (const BinderNode& node : nodes) refs.emplace_back(node.kind == NodeKind::Folder, node.id);
  return refs;
}

}  // namespace vorin
