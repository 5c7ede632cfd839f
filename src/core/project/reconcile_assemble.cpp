/*
 * Turns the scan's nodes, linked by index, into a store linked by ids: one loop moves the kept
 * records across, then the trash is ordered from the finished store.
 */
#include "core/project/reconcile_assemble.hpp"

#include <algorithm>

#include "platform/unicode/case_mapping.hpp"

namespace vorin {

NodeStore assemble_store(std::vector<ScanNode>& nodes, std::size_t manuscript,
                         const std::vector<std::size_t>& trash_items) {
  NodeStore store;
  store.root_id = nodes[manuscript].id;
  store.nodes.reserve(nodes.size());
  for (ScanNode& node : nodes) {
    if (node.dropped) continue;
    StoredNode out;
    out.id = node.id;
    out.path = node.path;
    if (node.parent) out.parent = nodes[*node.parent].id;
    out.in_trash = node.in_trash;
    out.children.reserve(node.children.size());
    for (std::size_t child : node.children) out.children.push_back(nodes[child].id);
    if (node.is_folder) {
      // A kept folder must have its `folder_file` set by now, as it is dereferenced unchecked.
      FolderData folder{std::move(*node.folder_file), node.made_up};
      folder.file.meta.id = node.id;
      out.data = std::move(folder);
    } else {
      node.doc.meta.id = node.id;
      out.data = std::move(node.doc);
    }
    // Copied first, so that the key does not depend on `out`, which is moved from below.
    std::string id = out.id;
    store.nodes.emplace(std::move(id), std::move(out));
  }
  struct TrashKey {
    std::string folded;
    std::string id;
  };
  std::vector<TrashKey> trash;
  for (std::size_t index : trash_items) {
    if (nodes[index].dropped) continue;
    // The title comes from the store, since the records have left `nodes`.
    const StoredNode& node = store.nodes.at(nodes[index].id);
    trash.push_back({to_lower_full(node_display_title(node)), node.id});
  }
  // Equal folded titles keep their `trash_items` order: "b", "A", "a" becomes "A", "a", "b".
  std::stable_sort(trash.begin(), trash.end(), [](const TrashKey& a, const TrashKey& b) { return a.folded < b.folded; });
  for (auto& item : trash) store.trash_roots.push_back(std::move(item.id));
  return store;
}

}  // namespace vorin
