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

// What searches of one view share: the scene memories stored for it and, once
// built, the search index over both (kept only while the files they came from
// are unchanged). Without the index a search reads the texts themselves.
struct SearchSources {
  std::map<std::string, SceneMemory> memories;
  const RetrievalIndex* index = nullptr;
};

// Every scene with an id: its memory, when a readable one is stored (read on up to
// `threads` threads).
std::map<std::string, SceneMemory> read_view_memories(ProjectFs& fs, const ProjectView& view, std::size_t threads);

// `threads` bounds the threads that read the memory files and count the passages.
// With `sources`, their memories (and index, when built) are used; otherwise the
// memories are read here. The answer is the same either way.
ToolResult<nlohmann::json> search(ProjectFs& fs, const ProjectView& view, const nlohmann::json& arguments,
                                  std::size_t threads = 1, const SearchSources* sources = nullptr);

// The search index over the view's corpus (see `search_corpus`).
RetrievalIndex build_view_index(const ProjectView& view, const std::map<std::string, SceneMemory>& memories,
                                std::size_t threads);

// The corpus of the view's scenes that have an id, its entries and the given
// memories (ordered by scene id). It points into the view and the memories.
RetrievalCorpus search_corpus(const ProjectView& view, const std::map<std::string, SceneMemory>& memories);

}  // namespace vorin::mcp
