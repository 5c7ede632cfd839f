#pragma once
// The vorin-mcp program: one argument (the project folder), stdio serving.

#include <string>
#include <vector>

namespace vorin::mcp {

inline constexpr const char* kUsageText =
    "usage: vorin-mcp <project folder>\n"
    "A read-only MCP server (stdio) for one Vorin project. Add it to your AI app's MCP settings (Vorin's Settings > "
    "AI shows the exact snippet).";

// The exit code: 2 for usage or a folder that is no project, 1 when the
// connection cannot start or fails, 0 when the client ends it.
int run_mcp_server(const std::vector<std::string>& args);

}  // namespace vorin::mcp
