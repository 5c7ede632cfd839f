#pragma once
// The Codex tools: list_codex and read_codex.

#include <nlohmann/json.hpp>

#include "mcp/project_view.hpp"
#include "mcp/tool_args.hpp"

namespace vorin::mcp {

ToolResult<nlohmann::json> list_codex(const ProjectView& view, const nlohmann::json& arguments);
ToolResult<nlohmann::json> read_codex(const ProjectView& view, const nlohmann::json& arguments);

// The texts of the entry's aliases, in the entry's order.
std::vector<std::string> entry_aliases(const CodexEntry& entry);
nlohmann::json codex_list_entry(const ViewEntry& entry);

}  // namespace vorin::mcp
