/*
 * Answers read_memory from the memory files, while the scenes come from the view already loaded.
 * With a `scene_id` it returns that scene's record; without one, a short entry for each scene that
 * has a memory. Both forms compare the memory with the view's title and body of the scene to set
 * `changed` and `stale`.
 */
#include "mcp/memory_tools.hpp"

#include "mcp/record_json.hpp"

namespace vorin::mcp {

using nlohmann::json;

json memory_list_entry(const SceneMemory& memory, const ViewScene& scene, MemoryFreshness freshness) {
  json entry = json::object();
  // Both flags come from one enum value, so at most one of them is true.
  entry["changed"] = freshness == MemoryFreshness::changed;
  entry["id"] = memory.id;
  entry["stale"] = freshness == MemoryFreshness::stale;
  entry["summary"] = memory.summary;
  entry["title"] = scene.title;
  return entry;
}

json memory_record_json(const SceneMemory& memory, MemoryFreshness freshness) {
  json record = record_json(memory);
  record.erase("shape");
  record["changed"] = freshness == MemoryFreshness::changed;
  record["stale"] = freshness == MemoryFreshness::stale;
  return record;
}

ToolResult<json> read_memory(ProjectFs& fs, const ProjectView& view, const json& arguments) {
  const Path root(view.root);
  if (const auto scene_id = tool_arg_str(arguments, "scene_id")) {
    for (const auto& scene : view.scenes) {
      // A scene without an id compares unequal to any string, so it is passed over here.
      if (scene.id != *scene_id) continue;
      const auto memory = read_ai_memory(fs, root, *scene_id);
      // Ends in the same error as an unknown id: the caller can't tell the two apart.
      if (!memory) break;
      return memory_record_json(*memory, memory_freshness(*memory, scene.title, scene.body));
    }
    return ToolError{"not found: " + *scene_id};
  }
  json list = json::array();
  for (const auto& scene : view.scenes) {
    if (!scene.id) continue;
    const auto memory = read_ai_memory(fs, root, *scene.id);
    if (!memory) continue;
    list.push_back(memory_list_entry(*memory, scene, memory_freshness(*memory, scene.title, scene.body)));
  }
  return list;
}

}  // namespace vorin::mcp
