#include "core/search/retrieval_index.hpp"

#include <algorithm>
#include <cmath>
#include <compare>

#include "core/search/retrieval_tokens.hpp"

namespace vorin {

namespace {

// FNV-1a over the token's bytes: tokens are short, and no order depends on it.
struct TokenHash {
  std::size_t operator()(std::string_view token) const noexcept {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : token) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return static_cast<std::size_t>(hash);
  }
};

}  // namespace

PassageTerms count_passage_terms(const std::vector<WeightedField>& fields) {
  PassageTerms terms;
  std::unordered_map<std::string_view, std::size_t, TokenHash> slot_of;
  std::vector<std::string> folded_texts;
  folded_texts.reserve(fields.size());
  for (const auto& field : fields) folded_texts.push_back(retrieval_fold(field.text));
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const std::uint32_t weight = fields[f].weight;
    each_folded_token(folded_texts[f], [&](std::string_view token) {
      auto [it, fresh] = slot_of.try_emplace(token, terms.frequencies.size());
      if (fresh) terms.frequencies.emplace_back(std::string(token), 0);
      terms.frequencies[it->second].second += weight;
      terms.length += weight;
    });
  }
  return terms;
}

void append_passage(RetrievalIndex& index, PassageKind kind, std::string id, std::string title,
                    const PassageTerms& terms) {
  const auto number = static_cast<std::uint32_t>(index.passages.size());
  for (const auto& [token, frequency] : terms.frequencies) index.postings[token].push_back({number, frequency});
  index.passages.push_back({std::move(id), std::move(title), terms.length, kind});
}

void add_passage(RetrievalIndex& index, PassageKind kind, std::string id, std::string title,
                 const std::vector<WeightedField>& fields) {
  append_passage(index, kind, std::move(id), std::move(title), count_passage_terms(fields));
}

void finish_retrieval_index(RetrievalIndex& index) {
  if (index.passages.empty()) {
    index.avg_length = 0.0;
    return;
  }
  double total = 0.0;
  for (const auto& passage : index.passages) total += static_cast<double>(passage.length);
  index.avg_length = total / static_cast<double>(index.passages.size());
}

std::vector<RetrievalHit> retrieve_passages(const RetrievalIndex& index, std::string_view query,
                                            const std::optional<std::set<PassageKind>>& kinds, std::size_t limit) {
  std::vector<std::string> tokens = retrieval_tokens(query);
  std::sort(tokens.begin(), tokens.end());
  tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());

  const double total = static_cast<double>(index.passages.size());
  const double avgdl = index.avg_length < 1.0 ? 1.0 : index.avg_length;
  std::unordered_map<std::uint32_t, double> scores;
  std::vector<std::uint32_t> scored;  // first-scored order; the sort below fixes the order
  for (const auto& token : tokens) {
    const auto it = index.postings.find(token);
    if (it == index.postings.end()) continue;
    const double n = static_cast<double>(it->second.size());
    const double idf = std::log((total - n + 0.5) / (n + 0.5) + 1.0);
    for (const auto& posting : it->second) {
      const double tf = static_cast<double>(posting.frequency);
      const double length = static_cast<double>(index.passages[posting.passage].length);
      const double term = (idf * tf * 2.2) / (1.2 * (0.75 * length / avgdl + 0.25) + tf);
      auto [slot, fresh] = scores.try_emplace(posting.passage, 0.0);
      if (fresh) scored.push_back(posting.passage);
      slot->second += term;
    }
  }

  struct Candidate {
    double score;
    PassageKind kind;
    const std::string* id;
    std::uint32_t number;  // equal in all else: passage order, as a stable sort keeps it
  };
  std::vector<Candidate> candidates;
  candidates.reserve(scored.size());
  for (const std::uint32_t number : scored) {
    const auto& passage = index.passages[number];
    if (kinds && !kinds->contains(passage.kind)) continue;
    candidates.push_back({scores[number], passage.kind, &passage.id, number});
  }
  auto better = [](const Candidate& a, const Candidate& b) {
    if (const auto order = std::strong_order(a.score, b.score); order != 0) return order > 0;
    if (a.kind != b.kind) return a.kind < b.kind;
    if (*a.id != *b.id) return *a.id < *b.id;
    return a.number < b.number;
  };
  const std::size_t kept = std::min(limit, candidates.size());
  std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(kept), candidates.end(),
                    better);
  std::vector<RetrievalHit> hits;
  hits.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) {
    const auto& passage = index.passages[candidates[i].number];
    hits.push_back({passage.id, passage.title, candidates[i].score, passage.kind});
  }
  return hits;
}

}  // namespace vorin
