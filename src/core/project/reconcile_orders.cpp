/*
 * Rebuilds the child list of each folder in place, leaving out dropped nodes, and makes up folder
 * files in memory where there is none. Children are named to the ordering code by id and file
 * name, and its answer is turned back into node indexes.
 */
#include "core/project/reconcile_orders.hpp"

#include "core/binder/child_order.hpp"

namespace vorin {

void settle_orders(std::vector<ScanNode>& nodes) {
  for (ScanNode& node : nodes) {
    if (!node.is_folder) continue;
    std::vector<std::size_t> children;
    for (std::size_t child : node.children) {
      if (!nodes[child].dropped) children.push_back(child);
    }
    // Ids are unique in the store, so each listed id places at most one child.
    std::vector<ChildOrderKey> keys;
    keys.reserve(children.size());
    for (std::size_t child : children) keys.push_back({nodes[child].id, scan_last_component(nodes[child].path)});
    static const std::vector<std::string> kNoOrder;
    std::vector<std::size_t> settled;
    settled.reserve(children.size());
    // Each k is a position in `keys`, which was filled in step with `children`.
    for (std::size_t k : binder_child_order(keys, node.folder_file ? node.folder_file->order : kNoOrder)) {
      settled.push_back(children[k]);
    }
    node.children = std::move(settled);
    // A folder file that was read keeps its own `order` untouched, even if it misses some
    // children; only made-up ones get the settled list.
    if (!node.folder_file || node.made_up) {
      std::vector<std::string> order;
      for (std::size_t child : node.children) order.push_back(nodes[child].id);
      if (!node.folder_file) {
        FolderFile file;
        file.meta.title = std::string(scan_last_component(node.path));
        file.meta.id = node.id;
        node.folder_file = std::move(file);
        node.text.clear();
        node.made_up = true;
      }
      node.folder_file->order = std::move(order);
    }
  }
}

}  // namespace vorin
