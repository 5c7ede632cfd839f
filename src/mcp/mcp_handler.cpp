#include "mcp/mcp_handler.hpp"

#include <algorithm>
#include <system_error>

#include "base/freed_memory.hpp"
#include "core/parallel/parallel_for.hpp"
#include "mcp/codex_tools.hpp"
#include "mcp/memory_tools.hpp"
#include "mcp/project_view_loader.hpp"
#include "mcp/scene_tools.hpp"
#include "mcp/search_tool.hpp"
#include "mcp/tool_catalogue.hpp"
#include "platform/json/json_value_writer.hpp"

namespace vorin::mcp {

using nlohmann::json;

namespace {

// Loading and indexing use the machine's cores; the answers do not depend on it.
std::size_t call_threads() { return std::min<std::size_t>(available_threads(), 16); }

}  // namespace

json mcp_server_info() {
  json info = json::object();
  info["capabilities"] = json{{"tools", json::object()}};
  info["instructions"] =
      "Read-only access to one Vorin writing project: its scenes, Codex and Lore entries, outline, stats and story "
      "memory.";
  info["serverInfo"] = json{{"name", kServerName}, {"version", kServerVersion}};
  return info;
}

ToolResult<json> call_tool_by_name(ProjectFs& fs, const ProjectView& view, const std::string& name,
                                   const json& arguments, std::size_t threads, const SearchSources* search_sources) {
  if (name == "list_scenes") return list_scenes(view);
  if (name == "read_scene") return read_scene(view, arguments);
  if (name == "search") return search(fs, view, arguments, threads, search_sources);
  if (name == "list_codex") return list_codex(view, arguments);
  if (name == "read_codex") return read_codex(view, arguments);
  if (name == "read_memory") return read_memory(fs, view, arguments);
  if (name == "outline") return outline(view);
  if (name == "stats") return stats(view);
  return ToolError{"unknown tool: " + name};
}

json tool_call_result(const std::string& text, bool is_error) {
  json result = json::object();
  result["content"] = json::array({json{{"type", "text"}, {"text", text}}});
  result["isError"] = is_error;
  return result;
}

McpHandler::~McpHandler() {
  if (loading_.valid()) loading_.wait();
  if (indexing_.valid()) indexing_.wait();
}

json McpHandler::server_info() {
  if (!loaded_ && !loading_.valid()) {
    const std::size_t threads = call_threads();
    std::promise<void> walked;
    std::future<void> walk_done = walked.get_future();
    try {
      loading_ = std::async(std::launch::async, [this, threads, walked = std::move(walked)]() mutable {
        ProjectFingerprint fingerprint = walk(threads);
        walked.set_value();
        current_view(std::move(fingerprint), threads);
        // A client that has not called yet gets the index built while it waits.
        if (loaded_ && !call_waiting_) start_indexing(threads);
      });
      first_walk_ = std::move(walk_done);
    } catch (const std::system_error&) {
      // No thread to spare: the first call loads the view itself.
    }
  }
  return mcp_server_info();
}

json McpHandler::list_tools() { return mcp_list_tools(); }

void McpHandler::start_indexing(std::size_t threads) {
  if (indexing_.valid() || loaded_->index) return;
  const LoadedView* loaded = loaded_.get();
  try {
    indexing_ = std::async(std::launch::async, [loaded, threads] {
      RetrievalIndex index = build_view_index(loaded->view, loaded->search.memories, threads);
      // The load and the build leave freed memory spread over every thread's heap:
      // give it back, as the server may stay idle for long.
      return_freed_memory();
      return index;
    });
  } catch (const std::system_error&) {
    // No thread to spare: searches keep reading the texts.
  }
}

void McpHandler::take_finished_index() {
  if (!indexing_.valid() || indexing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  loaded_->index = indexing_.get();
  loaded_->search.index = &*loaded_->index;
}

ProjectFingerprint McpHandler::walk(std::size_t threads) {
  const auto walk_start = std::chrono::system_clock::now();
  return project_fingerprint(list_view_folders(*fs_, folder_, threads), walk_start);
}

const McpHandler::LoadedView* McpHandler::current_view(ProjectFingerprint fingerprint, std::size_t threads) {
  if (loaded_ && fingerprint_vouches_for(loaded_->fingerprint, fingerprint)) return loaded_.get();
  // The index under way reads the view about to be dropped.
  if (indexing_.valid()) indexing_.wait();
  indexing_ = {};
  loaded_.reset();
  auto view = load_project_view(*fs_, folder_, threads, &fingerprint.listings);
  if (!view) return nullptr;
  loaded_ = std::make_unique<LoadedView>();
  loaded_->view = std::move(view).value();
  loaded_->search.memories = read_view_memories(*fs_, loaded_->view, threads);
  loaded_->fingerprint = std::move(fingerprint);
  return loaded_.get();
}

json McpHandler::call_tool(const std::string& name, const json& arguments) {
  const std::size_t threads = call_threads();
  // The files as they are now, listed while the load begun at initialize may still run.
  const bool loading = loading_.valid();
  if (loading) call_waiting_ = true;
  // Not beside the load's own walk, which the load waits for: the two would share
  // the machine and the folders' locks.
  if (first_walk_.valid()) first_walk_.get();
  ProjectFingerprint fingerprint = walk(threads);
  if (loading) {
    loading_.get();
    call_waiting_ = false;
  }
  const json args = arguments.is_object() ? arguments : json::object();
  const LoadedView* loaded = current_view(std::move(fingerprint), threads);
  if (!loaded) return tool_call_result("the project folder can't be read", true);
  take_finished_index();
  auto answer = call_tool_by_name(*fs_, loaded->view, name, args, threads, &loaded->search);
  // The first search read the texts; later ones take the index.
  if (name == "search") start_indexing(threads);
  if (!answer) return tool_call_result(answer.error().text, true);
  return tool_call_result(json_value_text(*answer), false);
}

}  // namespace vorin::mcp
