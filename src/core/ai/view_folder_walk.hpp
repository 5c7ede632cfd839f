#pragma once
// Walks over the folder records of an AI project view.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/ai/ai_project_view.hpp"

namespace vorin {

// Ids in the order first inserted; inserting one already there changes nothing.
struct OrderedIdSet {
  std::vector<std::string> order;
  std::unordered_set<std::string> present;

  bool insert(std::string_view id);
  bool contains(std::string_view id) const { return present.count(std::string(id)) != 0; }
};

// Walks deeper than this are cut off (the starting folder is depth 0).
inline constexpr std::size_t kViewFolderDepthLimit = 64;

// Inserts the folder's id and then, depth first in pre-order, each folder's id
// followed by its children's ids; a folder already in the set is not walked
// again, and nothing below the depth limit is reached. An id that is no folder
// of the view is inserted and contributes nothing else.
void collect_related_entries(const AiProjectView& view, std::string_view id, OrderedIdSet& set,
                             std::size_t depth = 0);

// The scene ids below a folder in binder order: child folders walked up to the
// depth limit, other children that are no view scene skipped.
std::vector<std::string> folder_scene_ids(const AiProjectView& view, std::string_view folder_id);

}  // namespace vorin
