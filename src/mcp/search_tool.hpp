#pragma once
// The search tool: the project search of core/search (BM25 over scenes, Codex
// and Lore entries and the story memory, with a snippet around the first query
// term found) over the project view and the memory files.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/search/retrieval_corpus.hpp"
#include "core/search/retrieval_index.hpp"
#include "core/ai/scene_memory.hpp"
#include "core/files/project_fs.hpp"
#include "mcp/project_view.hpp"
#include "mcp/tool_args.hpp"

namespace vorin::mcp {

// The memories and the index one search built over a view, for later searches of
// the same view (kept only while the files they came from are unchanged).
struct SearchCache {
  bool built = false;
  std::map<std::string, SceneMemory> memories;
  RetrievalIndex index;
};

// `threads` bounds the threads that read the memory files and count the passages.
// With `cache`, its index is used when built, and built into it otherwise.
ToolResult<nlohmann::json> search(ProjectFs& fs, const ProjectView& view, const nlohmann::json& arguments,
                                  std::size_t threads = 1, SearchCache* cache = nullptr);

// The corpus of the view's scenes that have an id, its entries and the given
// memories (ordered by scene id). It points into the view and the memories.
RetrievalCorpus search_corpus(const ProjectView& view, const std::map<std::string, SceneMemory>& memories);

}  // namespace vorin::mcp
