/*
 * Wraps a hash map and, while a kept tree exists, tells it the id of a node before that node is
 * handed out for change, added, replaced or removed. Plain reads note nothing. Without a kept tree
 * noting does nothing, as there is no earlier rendering to correct.
 */
#include "core/binder/stored_nodes.hpp"

#include "core/binder/binder_tree_cache.hpp"

namespace vorin {

StoredNodes::StoredNodes() = default;
StoredNodes::StoredNodes(const StoredNodes& other) : map_(other.map_) {}
StoredNodes::StoredNodes(StoredNodes&& other) noexcept = default;
StoredNodes& StoredNodes::operator=(StoredNodes&& other) noexcept = default;
StoredNodes::~StoredNodes() = default;

StoredNodes& StoredNodes::operator=(const StoredNodes& other) {
  if (this != &other) {
    map_ = other.map_;
    // The kept tree was rendered from the nodes just replaced, so it is dropped with them.
    cache_.reset();
  }
  return *this;
}

void StoredNodes::note_changed(const std::string& id) {
  if (cache_) cache_->note_changed(id);
}

StoredNode* StoredNodes::find_to_change(const std::string& id) {
  auto found = map_.find(id);
  if (found == map_.end()) return nullptr;
  note_changed(id);
  return &found->second;
}

StoredNode& StoredNodes::at_to_change(const std::string& id) {
  StoredNode& node = map_.at(id);
  note_changed(id);
  return node;
}

bool StoredNodes::emplace(std::string id, StoredNode&& node) {
  note_changed(id);
  return map_.emplace(std::move(id), std::move(node)).second;
}

void StoredNodes::insert_or_assign(std::string id, StoredNode&& node) {
  note_changed(id);
  // The replaced node may have hung under another parent than the new one, so that old parent is
  // noted as well.
  if (auto found = map_.find(id); found != map_.end() && found->second.parent) note_changed(*found->second.parent);
  map_.insert_or_assign(std::move(id), std::move(node));
}

std::size_t StoredNodes::erase(const std::string& id) {
  auto found = map_.find(id);
  if (found == map_.end()) return 0;
  note_changed(id);
  // Noted before the erase, which destroys the node holding the parent's id.
  if (found->second.parent) note_changed(*found->second.parent);
  map_.erase(found);
  return 1;
}

BinderTreeCache& StoredNodes::kept_tree_cache() const {
  if (!cache_) cache_ = std::make_unique<BinderTreeCache>();
  return *cache_;
}

}  // namespace vorin
