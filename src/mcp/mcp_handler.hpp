#pragma once
// McpHandler: what vorin-mcp serves. Holds the project folder (as typed), the
// read-only file layer and the view last loaded with its search index: a tool call
// loads the project again only when a file it reads has changed since. The first
// load starts at initialize; the index is built in the background after it, and a
// search that comes before the index is done reads the texts themselves.

#include <atomic>
#include <future>
#include <memory>
#include <optional>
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
// With `search_sources`, searches take the memories (and the index, when built) from there.
ToolResult<nlohmann::json> call_tool_by_name(ProjectFs& fs, const ProjectView& view, const std::string& name,
                                             const nlohmann::json& arguments, std::size_t threads = 1,
                                             const SearchSources* search_sources = nullptr);

// A tool call result: one text item and isError.
nlohmann::json tool_call_result(const std::string& text, bool is_error);

class McpHandler final : public ToolServer {
 public:
  McpHandler(std::string folder, std::shared_ptr<ProjectFs> fs) : folder_(std::move(folder)), fs_(std::move(fs)) {}
  // Waits for the loading or indexing under way.
  ~McpHandler() override;
  McpHandler(const McpHandler&) = delete;
  McpHandler& operator=(const McpHandler&) = delete;

  // Also starts loading the view in the background, so that the first tool call
  // finds it loaded or under way.
  nlohmann::json server_info() override;
  nlohmann::json list_tools() override;
  nlohmann::json call_tool(const std::string& name, const nlohmann::json& arguments) override;

 private:
  // The view of the last call, while the files it was read from are unchanged.
  struct LoadedView {
    ProjectView view;
    ProjectFingerprint fingerprint;
    SearchSources search;                // its index points into `index` once that is built
    std::optional<RetrievalIndex> index;
  };
  // Lists the files a call may read, with their stamps.
  ProjectFingerprint walk(std::size_t threads);
  // The view for the files as `fingerprint` found them: the kept one, or one loaded
  // afresh (none when the folder can't be read).
  const LoadedView* current_view(ProjectFingerprint fingerprint, std::size_t threads);
  // Builds the kept view's search index on another thread; the view is only read there.
  void start_indexing(std::size_t threads);
  // Takes the index built in the background once it is done.
  void take_finished_index();

  std::string folder_;
  std::shared_ptr<ProjectFs> fs_;
  std::unique_ptr<LoadedView> loaded_;
  // The background load started by initialize; every call waits for it first.
  std::future<void> loading_;
  // Ready once that load has listed the files.
  std::future<void> first_walk_;
  // Set while a call waits for that load: the index is then left to the call's search.
  std::atomic<bool> call_waiting_ = false;
  // The search index of `loaded_` being built.
  std::future<RetrievalIndex> indexing_;
};

}  // namespace vorin::mcp
