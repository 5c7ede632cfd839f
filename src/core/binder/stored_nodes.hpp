#pragma once
// StoredNodes: the nodes of a NodeStore by id. Read like a map; changed only
// through the calls below, each naming the node it changes. While a binder tree
// rendered from these nodes is kept (binder_tree_cache.hpp), every change is
// noted there, so that the next rendering builds again only what changed. A copy
// holds the nodes without the kept tree.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/binder/stored_node.hpp"

namespace vorin {

struct BinderTreeCache;

class StoredNodes {
 public:
  using Map = std::unordered_map<std::string, StoredNode>;
  using const_iterator = Map::const_iterator;
  using value_type = Map::value_type;

  StoredNodes();
  StoredNodes(const StoredNodes& other);
  StoredNodes(StoredNodes&& other) noexcept;
  StoredNodes& operator=(const StoredNodes& other);
  StoredNodes& operator=(StoredNodes&& other) noexcept;
  ~StoredNodes();

  const_iterator find(const std::string& id) const { return map_.find(id); }
  std::size_t count(const std::string& id) const { return map_.count(id); }
  bool contains(const std::string& id) const { return map_.contains(id); }
  const StoredNode& at(const std::string& id) const { return map_.at(id); }
  const_iterator begin() const { return map_.begin(); }
  const_iterator end() const { return map_.end(); }
  std::size_t size() const { return map_.size(); }
  bool empty() const { return map_.empty(); }

  // The node of that id, to be changed; null when absent.
  StoredNode* find_to_change(const std::string& id);
  // The node of that id, to be changed; the id must exist.
  StoredNode& at_to_change(const std::string& id);
  // Adds the node unless its id is taken; true when added. (The node is taken by
  // reference, so that `emplace(node.id, std::move(node))` reads the id first.)
  bool emplace(std::string id, StoredNode&& node);
  // Adds the node, or replaces the one of that id.
  void insert_or_assign(std::string id, StoredNode&& node);
  // Removes the node; the count removed.
  std::size_t erase(const std::string& id);
  void reserve(std::size_t count) { map_.reserve(count); }
  // Calls `change(StoredNode&)` for every node; the nodes it answers true for
  // are those it changed.
  template <class Change>
  void change_each(Change&& change) {
    for (auto& [id, node] : map_) {
      if (change(node)) note_changed(id);
    }
  }

  // The binder tree kept for these nodes; null when none is kept.
  BinderTreeCache* tree_cache() const { return cache_.get(); }
  // The kept tree, made empty when none is kept.
  BinderTreeCache& kept_tree_cache() const;

  friend bool operator==(const StoredNodes& a, const StoredNodes& b) { return a.map_ == b.map_; }

 private:
  void note_changed(const std::string& id);

  Map map_;
  // Kept between renderings; rendered only under the lock that guards the store.
  mutable std::unique_ptr<BinderTreeCache> cache_;
};

}  // namespace vorin
