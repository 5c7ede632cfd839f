#include "core/search/retrieval_corpus.hpp"

#include <unordered_map>

#include "core/parallel/parallel_for.hpp"

namespace vorin {

RetrievalIndex build_retrieval_index(const RetrievalCorpus& corpus, std::size_t threads) {
  const std::size_t scene_count = corpus.scenes.size();
  const std::size_t entry_count = corpus.entries.size();
  const std::size_t total = scene_count + entry_count + corpus.memories.size();
  std::vector<PassageTerms> terms(total);
  parallel_for(total, threads, [&](std::size_t i) {
    if (i < scene_count) {
      const auto& scene = corpus.scenes[i];
      terms[i] = count_passage_terms({{scene.title, 2}, {scene.synopsis, 1}, {scene.body, 1}});
    } else if (i < scene_count + entry_count) {
      const auto& entry = corpus.entries[i - scene_count];
      terms[i] = count_passage_terms({{entry.title, 2}, {entry.aliases, 2}, {entry.summary, 1}, {entry.body, 1}});
    } else {
      const auto& memory = corpus.memories[i - scene_count - entry_count];
      terms[i] = count_passage_terms({{memory.summary, 1}, {memory.when, 1}, {memory.changes, 1}});
    }
  });

  RetrievalIndex index;
  index.passages.reserve(total);
  std::unordered_map<std::string_view, std::string_view> scene_titles;
  for (std::size_t i = 0; i < scene_count; ++i) {
    const auto& scene = corpus.scenes[i];
    scene_titles.try_emplace(scene.id, scene.title);
    append_passage(index, PassageKind::scene, std::string(scene.id), std::string(scene.title), terms[i]);
  }
  for (std::size_t i = 0; i < entry_count; ++i) {
    const auto& entry = corpus.entries[i];
    append_passage(index, entry.lore ? PassageKind::lore : PassageKind::entry, std::string(entry.id),
                   std::string(entry.title), terms[scene_count + i]);
  }
  for (std::size_t i = 0; i < corpus.memories.size(); ++i) {
    const auto& memory = corpus.memories[i];
    const auto title = scene_titles.find(memory.scene_id);
    append_passage(index, PassageKind::memory, std::string(memory.scene_id),
                   title == scene_titles.end() ? std::string() : std::string(title->second),
                   terms[scene_count + entry_count + i]);
  }
  finish_retrieval_index(index);
  return index;
}

}  // namespace vorin
