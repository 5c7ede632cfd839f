#pragma once
// BinderTreeCache: the binder tree last rendered from a store's nodes, kept node
// by node, and the ids of the nodes changed since. The next rendering forgets
// what those changes touched (each changed node and every kept node that holds
// it) and builds only that again; every other subtree is shared with the trees
// already answered. A folder made again takes from its forgotten rendering the
// children at either end that are still the same, and renders only those between.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/binder/binder_records.hpp"

namespace vorin {

struct BinderTreeCache {
  struct Entry {
    std::shared_ptr<const BinderNode> node;
    std::optional<std::string> inherited_type;  // the document type it was rendered with
    std::string holder;                         // the folder rendered around it; empty at the top
    std::optional<std::string> passed;          // a folder's: the document type it passed its children
  };
  std::unordered_map<std::string, Entry> entries;
  std::vector<std::string> changed;
  // While a tree is rendered: the folders forgotten for the noted changes, as they
  // were rendered, and the ids of every rendering forgotten.
  std::unordered_map<std::string, Entry> earlier;
  std::unordered_set<std::string> forgotten;

  // Notes a changed node. Past as many notes as kept nodes, everything is
  // forgotten at once instead.
  void note_changed(const std::string& id) {
    if (entries.empty()) return;
    if (changed.size() >= entries.size()) {
      entries.clear();
      changed.clear();
      return;
    }
    changed.push_back(id);
  }
};

}  // namespace vorin
