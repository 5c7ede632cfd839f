#pragma once
// Passage retrieval: an in-memory BM25 index (k1 1.2, b 0.75) over whole
// passages (a scene, a codex entry, a lore entry or one scene's memory). Each
// distinct term is kept once, with an id; its postings are found by that id.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/search/retrieval_tokens.hpp"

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

// FNV-1a over a term's bytes: terms are short, and no order depends on it.
struct TermHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view term) const noexcept {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : term) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return static_cast<std::size_t>(hash);
  }
};

struct RetrievalIndex {
  std::vector<RetrievalPassage> passages;
  // Each distinct term once, with its id. The postings of the term with id `t` are
  // postings[posting_starts[t]] up to postings[posting_starts[t + 1]], in passage order.
  std::unordered_map<std::string, std::uint32_t, TermHash, std::equal_to<>> term_ids;
  std::vector<std::uint32_t> posting_starts;
  std::vector<Posting> postings;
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

// A term of a passage: a slice of its folded text.
struct TermSlice {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

// The weighted token counts of one passage, in first-seen order. The terms are
// slices of `folded`, the passage's fields folded and joined with line feeds.
struct PassageTerms {
  std::string folded;
  std::vector<std::pair<TermSlice, std::uint32_t>> frequencies;
  std::uint32_t length = 0;

  std::string_view term(TermSlice slice) const { return std::string_view(folded).substr(slice.offset, slice.size); }
};

PassageTerms count_passage_terms(const std::vector<WeightedField>& fields);

// Calls f(token, weight) for every token of the fields, in order; each token is
// a slice of its field's folded text, alive only during the call.
template <class F>
void each_weighted_token(const std::vector<WeightedField>& fields, F&& f) {
  for (const auto& field : fields) {
    const std::string folded = retrieval_fold(field.text);
    each_folded_token(folded, [&](std::string_view token) { f(token, field.weight); });
  }
}

// The postings of a term (empty when no passage holds it).
std::span<const Posting> term_postings(const RetrievalIndex& index, std::string_view term);

// The average weighted length of the passages (0 when there are none).
double average_passage_length(const std::vector<RetrievalPassage>& passages);

// The distinct tokens of a query, in byte order.
std::vector<std::string> query_terms(std::string_view query);

// Scores summed per passage, term by term in the query's term order.
class PassageScores {
 public:
  PassageScores(std::size_t passages, double avg_length);
  // The inverse document frequency of a term held by `holding` passages.
  double idf(std::size_t holding) const;
  // Adds one query term's weight to a passage that holds it `frequency` times.
  void add(std::uint32_t passage, double idf, double frequency, double length);

  // The scored passages, best first (score, then kind, then id in byte order),
  // only of the allowed kinds when a set is given, at most `limit`.
  std::vector<RetrievalHit> best(const std::vector<RetrievalPassage>& passages,
                                 const std::optional<std::set<PassageKind>>& kinds, std::size_t limit) const;
  // Marks the passages that `best` may answer with the same arguments: the scored
  // ones of the allowed kinds whose score is at least the limit-th best. Only
  // these need their ids and titles; every other has `limit` better ones.
  std::vector<bool> contenders(const std::vector<RetrievalPassage>& passages,
                               const std::optional<std::set<PassageKind>>& kinds, std::size_t limit) const;

 private:
  double total_;
  double avgdl_;
  std::vector<double> scores_;
  std::vector<bool> seen_;
  std::vector<std::uint32_t> scored_;  // first-scored order; `best` fixes the order
};

// The passages holding at least one distinct token of the query, best first
// (score, then kind, then id in byte order), only of the allowed kinds when a
// set is given, at most `limit`.
std::vector<RetrievalHit> retrieve_passages(const RetrievalIndex& index, std::string_view query,
                                            const std::optional<std::set<PassageKind>>& kinds, std::size_t limit);

}  // namespace vorin
