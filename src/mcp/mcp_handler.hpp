#pragma once
// McpHandler: what vorin-mcp serves. Holds the project folder (as typed), the
// read-only file layer and the view last loaded with its search index: a tool call
// loads the project again only when a file it reads has changed since.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/files/project_fs.hpp"
#include "mcp/json_rpc_server.hpp"
#include "mcp/project_fingerprint.hpp"
#include "mcp/project_view.hpp"
#include "mcp/search_tool.hpp"
#include "mcp/tool_args.hpp"

namespace vorin::mcp {

inline constexpr const char* kServerName = "vorin";
inline constexpr const char* kServerVersion = "0.1.0-beta.1";

// The initialize answer without its protocol version.
nlohmann::json mcp_server_info();

// Runs the named tool (exact, case-sensitive name) over the view.
// With `search_cache`, searches keep their index there for later calls over the same view.
ToolResult<nlohmann::json> call_tool_by_name(ProjectFs& fs, const ProjectView& view, const std::string& name,
                                             const nlohmann::json& arguments, std::size_t threads = 1,
                                             SearchCache* search_cache = nullptr);

// A tool call result: one text item and isError.
nlohmann::json tool_call_result(const std::string& text, bool is_error);

class McpHandler final : public ToolServer {
 public:
  McpHandler(std::string folder, std::shared_ptr<ProjectFs> fs) : folder_(std::move(folder)), fs_(std::move(fs)) {}

  nlohmann::json server_info() override { return mcp_server_info(); }
  nlohmann::json list_tools() override;
  nlohmann::json call_tool(const std::string& name, const nlohmann::json& arguments) override;

 private:
  // The view of the last call, while the files it was read from are unchanged.
  struct LoadedView {
    ProjectView view;
    ProjectFingerprint fingerprint;
    SearchCache search;
  };
  // The current view: the kept one, or one loaded afresh (none when the folder can't be read).
  const LoadedView* current_view(std::size_t threads);

  std::string folder_;
  std::shared_ptr<ProjectFs> fs_;
  std::unique_ptr<LoadedView> loaded_;
};

}  // namespace vorin::mcp
