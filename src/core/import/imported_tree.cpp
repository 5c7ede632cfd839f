/*
 * Takes apart and counts trees of ImportedNode with explicit stacks, so that depth costs heap
 * memory and not call stack.
 */
#include "core/import/imported_tree.hpp"

namespace vorin {

ImportedNode::~ImportedNode() {
  if (children.empty()) return;
  std::vector<ImportedNode> pending = std::move(children);
  while (!pending.empty()) {
    ImportedNode node = std::move(pending.back());
    pending.pop_back();
    // The children move to the list before `node` dies, so its own destructor finds none and
    // returns at once: the nesting never exceeds one level.
    for (ImportedNode& child : node.children) pending.push_back(std::move(child));
    node.children.clear();
  }
}

ImportedCounts count_imported_nodes(const std::vector<ImportedNode>& nodes) {
  ImportedCounts counts;
  std::vector<const std::vector<ImportedNode>*> stack{&nodes};
  while (!stack.empty()) {
    const std::vector<ImportedNode>* list = stack.back();
    stack.pop_back();
    for (const ImportedNode& node : *list) {
      if (node.is_document) {
        ++counts.docs;
      } else {
        ++counts.folders;
        stack.push_back(&node.children);
      }
    }
  }
  return counts;
}

}  // namespace vorin
