/*
 * Walks the folder tree of a project view to gather ids, either a folder with what lies below it
 * or just its scenes. Both walks are recursive, follow the children's order and stop at
 * kViewFolderDepthLimit.
 */
#include "core/ai/view_folder_walk.hpp"


namespace vorin {

bool OrderedIdSet::insert(std::string_view id) {
  // The set `present` rejects duplicates, while `order` keeps the first-seen sequence.
  if (!present.emplace(id).second) return false;
  order.emplace_back(id);
  return true;
}

void collect_related_entries(const AiProjectView& view, std::string_view id, OrderedIdSet& set, std::size_t depth) {
  if (depth > kViewFolderDepthLimit || set.contains(id)) return;
  // The id goes into the set before its children are visited, so a folder that contains itself
  // ends at the check above.
  set.insert(id);
  const AiViewFolder* folder = snapshot_entry_by_id(view, id);
  if (folder == nullptr) return;
  for (const auto& child : folder->children) {
    if (child.is_folder) {
      collect_related_entries(view, child.id, set, depth + 1);
    } else {
      set.insert(child.id);
    }
  }
}

namespace {

void walk_folder_scenes(const AiProjectView& view, const std::unordered_set<std::string_view>& scenes,
                        std::string_view folder_id, std::size_t depth, std::vector<std::string>& out) {
  // No visited set is kept here, so this limit is what ends a cycle.
  if (depth > kViewFolderDepthLimit) return;
  const AiViewFolder* folder = snapshot_entry_by_id(view, folder_id);
  if (folder == nullptr) return;
  for (const auto& child : folder->children) {
    if (child.is_folder) {
      walk_folder_scenes(view, scenes, child.id, depth + 1, out);
    } else if (scenes.count(child.id) != 0) {
      out.push_back(child.id);
    }
  }
}

}  // namespace

std::vector<std::string> folder_scene_ids(const AiProjectView& view, std::string_view folder_id) {
  std::unordered_set<std::string_view> scenes;
  for (const auto& scene : view.scenes) scenes.insert(scene.id);
  std::vector<std::string> out;
  walk_folder_scenes(view, scenes, folder_id, 0, out);
  return out;
}

}  // namespace vorin
