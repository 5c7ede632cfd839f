#pragma once
// Passage retrieval over an AI project view: the view's scenes, codex entries
// and the given scene memories, indexed as the MCP server indexes a project.

#include <vector>

#include "core/ai/ai_project_view.hpp"
#include "core/ai/scene_memory.hpp"
#include "core/search/retrieval_corpus.hpp"

namespace vorin {

// The corpus of the view; `memories` belong to the view's scenes, in scene
// order. The corpus holds views of the view's and the memories' texts.
RetrievalCorpus view_retrieval_corpus(const AiProjectView& view, const std::vector<const SceneMemory*>& memories);

RetrievalIndex build_retrieval_index(const AiProjectView& view, const std::vector<const SceneMemory*>& memories);

}  // namespace vorin
