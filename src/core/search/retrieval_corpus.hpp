#pragma once
// What passage retrieval indexes, as plain views of a project's texts, so that
// every caller (the assistant over its own project view, the MCP server over
// its snapshot) builds the same index the same way.

#include <string>
#include <string_view>
#include <vector>

#include "core/search/retrieval_index.hpp"

namespace vorin {

struct CorpusScene {
  std::string_view id;
  std::string_view title;
  std::string_view synopsis;  // empty when none
  std::string_view body;      // the raw body, CriticMarkup included
};

struct CorpusEntry {
  std::string_view id;
  std::string_view title;
  std::string aliases;  // the texts of the aliases in use, joined with one space
  std::string_view summary;  // empty when none
  std::string_view body;
  bool lore = false;
};

struct CorpusMemory {
  std::string_view scene_id;
  std::string_view summary;
  std::string_view when;  // empty when none
  std::string changes;    // joined with line feeds
};

struct RetrievalCorpus {
  std::vector<CorpusScene> scenes;
  std::vector<CorpusEntry> entries;
  std::vector<CorpusMemory> memories;
};

// Scenes (title weight 2, synopsis 1, body 1), then entries (title 2, aliases 2,
// summary 1, body 1; kind lore or entry), then memories (summary, when, changes,
// weight 1 each; titled with the first scene of that id, empty when none).
// Passages are counted on up to `threads` threads; the index is the same for any count.
RetrievalIndex build_retrieval_index(const RetrievalCorpus& corpus, std::size_t threads = 1);

// What `retrieve_passages` answers over the corpus's index, found by one pass over
// the corpus that counts only the query's terms: for a search that cannot wait
// for the index to be built.
std::vector<RetrievalHit> scan_retrieval_corpus(const RetrievalCorpus& corpus, std::string_view query,
                                                const std::optional<std::set<PassageKind>>& kinds, std::size_t limit,
                                                std::size_t threads = 1);

}  // namespace vorin
