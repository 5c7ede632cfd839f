/*
 * Turns a loaded project view into the JSON answers of its tools, reading no files and leaving the
 * view unchanged. Listing and statistics first count the scene bodies into a vector parallel to
 * `view.scenes`, then walk both by the same index. Folder links are indexes into `view.folders`:
 * one step gives a scene's chapter, the whole chain gives the folder totals. The entry builders
 * set every key each time, so an absent text does not change an entry's shape.
 */
#include "mcp/scene_tools.hpp"

#include "core/counts/count_text.hpp"
#include "mcp/json_optional.hpp"
#include "mcp/record_json.hpp"

namespace vorin::mcp {

using nlohmann::json;

std::optional<std::string> scene_chapter_title(const ProjectView& view, const ViewScene& scene) {
  // Tests whether there is a parent, not its value: index 0 is a real folder. The index itself is
  // not range checked, so it must be below `view.folders.size()`.
  if (!scene.parent) return std::nullopt;
  return view.folders[*scene.parent].title;
}

std::optional<std::string> outline_scene_chapter_id(const ProjectView& view, const ViewScene& scene) {
  if (!scene.parent) return std::nullopt;
  return view.folders[*scene.parent].id;
}

std::vector<Counts> collect_scene_counts(const ProjectView& view) {
  std::vector<Counts> counts;
  counts.reserve(view.scenes.size());
  // Scenes without an id are counted too; skipping one would shift the later counts onto the wrong
  // scenes.
  for (const auto& scene : view.scenes) counts.push_back(count_text(scene.body));
  return counts;
}

// `counts` must belong to this same scene; nothing here can check it.
json scene_list_entry(const ProjectView& view, const ViewScene& scene, const Counts& counts) {
  json entry = json::object();
  entry["beat"] = text_or_null(view_scene_beat(scene));
  entry["chapter"] = text_or_null(scene_chapter_title(view, scene));
  entry["id"] = text_or_null(scene.id);
  entry["path"] = scene.path;
  entry["plotlines"] = view_scene_plotlines(scene);
  entry["status"] = text_or_null(scene.status);
  entry["synopsis"] = text_or_null(scene.synopsis);
  entry["title"] = scene.title;
  entry["words"] = counts.words;
  return entry;
}

// Holds no path or word count, so an outline needs no pass over the scene bodies.
json outline_scene_entry(const ProjectView& view, const ViewScene& scene) {
  json entry = json::object();
  entry["beat"] = text_or_null(view_scene_beat(scene));
  // The folder's id, to be matched against the outline's folder entries, where the scene list
  // gives the title instead.
  entry["folder"] = text_or_null(outline_scene_chapter_id(view, scene));
  entry["id"] = text_or_null(scene.id);
  entry["plotlines"] = view_scene_plotlines(scene);
  entry["status"] = text_or_null(scene.status);
  entry["synopsis"] = text_or_null(scene.synopsis);
  entry["title"] = scene.title;
  return entry;
}

json outline_folder_entry(const ViewFolder& folder) {
  json entry = json::object();
  entry["depth"] = folder.depth;
  entry["id"] = text_or_null(folder.id);
  entry["synopsis"] = text_or_null(folder.synopsis);
  entry["title"] = folder.title;
  return entry;
}

json stats_folder_entry(const ViewFolder& folder, std::uint64_t words) {
  json entry = json::object();
  entry["id"] = text_or_null(folder.id);
  entry["title"] = folder.title;
  entry["words"] = words;
  return entry;
}

json list_scenes(const ProjectView& view) {
  const auto counts = collect_scene_counts(view);
  json scenes = json::array();
  for (std::size_t i = 0; i < view.scenes.size(); ++i) scenes.push_back(scene_list_entry(view, view.scenes[i], counts[i]));
  return scenes;
}

ToolResult<json> read_scene(const ProjectView& view, const json& arguments) {
  const std::string id = TRY(required_tool_arg(arguments, "id"));
  for (const auto& scene : view.scenes) {
    // A scene without an id never equals the string, so it cannot be read this way. If two scenes
    // share an id, the first in view order answers.
    if (scene.id != id) continue;
    json answer = json::object();
    answer["body"] = scene.body;
    answer["id"] = id;
    answer["meta"] = scene.front_matter();
    answer["path"] = scene.path;
    answer["title"] = scene.title;
    return answer;
  }
  return ToolError{"not found: " + id};
}

json outline(const ProjectView& view) {
  json answer = json::object();
  json folders = json::array();
  for (const auto& folder : view.folders) folders.push_back(outline_folder_entry(folder));
  json scenes = json::array();
  for (const auto& scene : view.scenes) scenes.push_back(outline_scene_entry(view, scene));
  json plotlines = json::array();
  for (const auto& plotline : view.plotlines) plotlines.push_back(record_json(plotline));
  answer["folders"] = std::move(folders);
  answer["logline"] = text_or_null(view.logline);
  answer["plotlines"] = std::move(plotlines);
  answer["scenes"] = std::move(scenes);
  answer["structure"] = view.plot.structure ? record_json(*view.plot.structure) : json(nullptr);
  answer["synopsis"] = text_or_null(view.synopsis);
  answer["title"] = view.title;
  return answer;
}

json stats(const ProjectView& view) {
  const auto counts = collect_scene_counts(view);
  std::uint64_t words = 0;
  std::uint64_t chars = 0;
  std::vector<std::uint64_t> folder_words(view.folders.size(), 0);
  for (std::size_t i = 0; i < view.scenes.size(); ++i) {
    words += counts[i].words;
    chars += counts[i].chars;
    // Adds the scene's words to its folder and to each folder above it. A 500-word scene in folder
    // 2, whose parent is folder 0, adds 500 to both, so folder totals overlap and do not sum to
    // `words`. A scene at the top counts only in the overall total. The walk stops at a folder
    // without a parent, so the parent links must not form a loop.
    for (auto folder = view.scenes[i].parent; folder; folder = view.folders[*folder].parent) {
      folder_words[*folder] += counts[i].words;
    }
  }
  json folders = json::array();
  for (std::size_t f = 0; f < view.folders.size(); ++f) folders.push_back(stats_folder_entry(view.folders[f], folder_words[f]));
  json answer = json::object();
  answer["chars"] = chars;
  answer["folders"] = std::move(folders);
  answer["scenes"] = view.scenes.size();
  answer["targets"] = record_json(view.targets);
  answer["words"] = words;
  return answer;
}

}  // namespace vorin::mcp
