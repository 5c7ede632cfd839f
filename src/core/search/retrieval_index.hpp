#pragma once
// Passage retrieval: an in-memory BM25 index (k1 1.2, b 0.75) over whole
// passages (a scene, a codex entry, a lore entry or one scene's memory),
// built per request and dropped with it.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorin {

// Declared order is the tie-break order of equal scores.
enum class PassageKind : std::uint8_t { scene = 0, entry = 1, lore = 2, memory = 3 };

struct RetrievalPassage {
  std::string id;
  std::string title;
  std::uint32_t length = 0;  // weighted number of tokens
  PassageKind kind = PassageKind::scene;
};

struct Posting {
  std::uint32_t passage = 0;
  std::uint32_t frequency = 0;
};

struct RetrievalIndex {
  std::vector<RetrievalPassage> passages;
  std::unordered_map<std::string, std::vector<Posting>> postings;
  double avg_length = 0.0;
};

struct RetrievalHit {
  std::string id;
  std::string title;
  double score = 0.0;
  PassageKind kind = PassageKind::scene;
};

// One text field of a passage and the weight each of its tokens counts with.
struct WeightedField {
  std::string_view text;
  std::uint32_t weight = 1;
};

// The weighted token counts of one passage, in first-seen order.
struct PassageTerms {
  std::vector<std::pair<std::string, std::uint32_t>> frequencies;
  std::uint32_t length = 0;
};

PassageTerms count_passage_terms(const std::vector<WeightedField>& fields);

// Appends a passage whose terms are already counted.
void append_passage(RetrievalIndex& index, PassageKind kind, std::string id, std::string title,
                    const PassageTerms& terms);

// Counts and appends one passage.
void add_passage(RetrievalIndex& index, PassageKind kind, std::string id, std::string title,
                 const std::vector<WeightedField>& fields);

// Sets avg_length from the passages (0 when there are none).
void finish_retrieval_index(RetrievalIndex& index);

// The passages holding at least one distinct token of the query, best first
// (score, then kind, then id in byte order), only of the allowed kinds when a
// set is given, at most `limit`.
std::vector<RetrievalHit> retrieve_passages(const RetrievalIndex& index, std::string_view query,
                                            const std::optional<std::set<PassageKind>>& kinds, std::size_t limit);

}  // namespace vorin
