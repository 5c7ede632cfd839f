#pragma once
// The story-memory tool: read_memory, reading the memory files at call time.

#include <nlohmann/json.hpp>

#include "core/ai/scene_memory.hpp"
#include "core/ai/scene_memory_file.hpp"
#include "core/files/project_fs.hpp"
#include "mcp/project_view.hpp"
#include "mcp/tool_args.hpp"

namespace vorin::mcp {

ToolResult<nlohmann::json> read_memory(ProjectFs& fs, const ProjectView& view, const nlohmann::json& arguments);

nlohmann::json memory_list_entry(const SceneMemory& memory, const ViewScene& scene, MemoryFreshness freshness);
// The record as its file holds it, without `shape`, with `changed` and `stale`.
nlohmann::json memory_record_json(const SceneMemory& memory, MemoryFreshness freshness);

}  // namespace vorin::mcp
