#pragma once
// The tools that answer from the project view alone: list_scenes, read_scene,
// outline and stats.

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/counts/counts.hpp"
#include "mcp/project_view.hpp"
#include "mcp/tool_args.hpp"

namespace vorin::mcp {

nlohmann::json list_scenes(const ProjectView& view);
ToolResult<nlohmann::json> read_scene(const ProjectView& view, const nlohmann::json& arguments);
nlohmann::json outline(const ProjectView& view);
nlohmann::json stats(const ProjectView& view);

// The title of the folder that directly holds the scene; none at the top.
std::optional<std::string> scene_chapter_title(const ProjectView& view, const ViewScene& scene);
// The id of the folder that directly holds the scene; none at the top or without an id.
std::optional<std::string> outline_scene_chapter_id(const ProjectView& view, const ViewScene& scene);
// Word and character counts of every scene body, in scene order.
std::vector<Counts> collect_scene_counts(const ProjectView& view);

nlohmann::json scene_list_entry(const ProjectView& view, const ViewScene& scene, const Counts& counts);
nlohmann::json outline_scene_entry(const ProjectView& view, const ViewScene& scene);
nlohmann::json outline_folder_entry(const ViewFolder& folder);
nlohmann::json stats_folder_entry(const ViewFolder& folder, std::uint64_t words);

}  // namespace vorin::mcp
