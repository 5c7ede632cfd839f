/*
 * Lays out a project view and its scene memories as the three lists of one corpus: scenes, entries
 * and memories. Absent synopses, summaries and times become empty texts, so each record keeps the
 * same shape. The index overload builds that corpus and hands it straight on to the indexer.
 */
#include "core/ai/view_retrieval.hpp"

#include "core/text/join_texts.hpp"

namespace vorin {

RetrievalCorpus view_retrieval_corpus(const AiProjectView& view, const std::vector<const SceneMemory*>& memories) {
  RetrievalCorpus corpus;
  corpus.scenes.reserve(view.scenes.size());
  for (const auto& scene : view.scenes) {
    corpus.scenes.push_back({scene.id, scene.title, scene.synopsis ? std::string_view(*scene.synopsis) : "", scene.text});
  }
  corpus.entries.reserve(view.entries.size());
  for (const auto& entry : view.entries) {
    corpus.entries.push_back({entry.id, entry.title, join_texts(entry.aliases, " "),
                              entry.summary ? std::string_view(*entry.summary) : "", entry.body,
                              entry.kind == CodexKind::Lore});
  }
  corpus.memories.reserve(memories.size());
  // The pointers are dereferenced unchecked, so a null memory must not be passed in.
  for (const SceneMemory* memory : memories) {
    corpus.memories.push_back({memory->id, memory->summary, memory->when ? std::string_view(*memory->when) : "",
                               join_texts(memory->changes, "\n")});
  }
  return corpus;
}

RetrievalIndex build_retrieval_index(const AiProjectView& view, const std::vector<const SceneMemory*>& memories) {
  return build_retrieval_index(view_retrieval_corpus(view, memories));
}

}  // namespace vorin
