#pragma once
// The eight read-only tools the server offers, as listed to the client.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorin::mcp {

struct ToolDescription {
  std::string name;
  std::string description;
  nlohmann::json input_schema;  // always an object
};

// The catalogue in its fixed order, built afresh on each call.
std::vector<ToolDescription> tool_catalogue();

// The schema shared by read_scene and read_codex.
nlohmann::json id_input_schema(const std::string& description);

// A tool record as listed: name, description, inputSchema and the four hints.
nlohmann::json mcp_tool_record(const ToolDescription& tool);

// The tools/list result: every tool record in catalogue order, no cursor.
nlohmann::json mcp_list_tools();

}  // namespace vorin::mcp
