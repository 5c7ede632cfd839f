/*
 * Counts the weighted terms of passages and ranks passages for a query. Counting folds a passage's
 * fields into one buffer and records terms as slices of it, found again through a hash table.
 * Ranking takes each distinct query term's postings, adds their weights to one running score per
 * passage, and at the end sorts only the passages that were scored. The average length has to be
 * known before scoring, since it scales each weight.
 */
#include "core/search/retrieval_index.hpp"

#include <algorithm>
#include <cmath>
#include <compare>

namespace vorin {

namespace {

// The distinct terms of one passage by their text, each with its slot in the
// passage's frequencies: open addressing over a power-of-two table of (hash, slot)
// pairs, so that a passage's count allocates nothing per term.
class PassageTermSlots {
 public:
  // The capacity stays a power of two because probing masks the hash with the size less one. It is
  // at least twice the expected terms: 100 expected gives 256 cells.
  explicit PassageTermSlots(std::size_t expected) {
    std::size_t capacity = 64;
    while (capacity < expected * 2) capacity *= 2;
    table_.assign(capacity, kEmpty);
  }

  // The slot of `token` among `terms`' frequencies; a new term is appended there,
  // as the slice at `offset` of the folded text.
  std::size_t find_or_add(PassageTerms& terms, std::string_view token, std::uint32_t offset) {
    const std::uint64_t hash = TermHash{}(token);
    const std::size_t at = place_of(hash, token, terms);
    if (table_[at].slot != kNoSlot) return table_[at].slot;
    const auto slot = static_cast<std::uint32_t>(terms.frequencies.size());
    // A new term starts at zero and the caller adds the weight, so first and repeated occurrences
    // take the same path.
    terms.frequencies.push_back({TermSlice{offset, static_cast<std::uint32_t>(token.size())}, 0});
    table_[at] = {hash, slot};
    // At most half the cells stay filled, so a probe always meets an empty cell and ends; 64 cells
    // double at the 33rd term. Growing moves cells but not slots, so the returned slot stays
    // valid.
    if (++used_ * 2 > table_.size()) grow();
    return slot;
  }

 private:
  static constexpr std::uint32_t kNoSlot = 0xffffffffu;
  struct Cell {
    std::uint64_t hash;
    std::uint32_t slot;
  };
  static constexpr Cell kEmpty{0, kNoSlot};

  // The cell holding the term, or the empty cell where it goes.
  std::size_t place_of(std::uint64_t hash, std::string_view token, const PassageTerms& terms) const {
    const std::size_t mask = table_.size() - 1;
    for (std::size_t at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask) {
      const Cell& cell = table_[at];
      if (cell.slot == kNoSlot) return at;
      // Different terms can share a hash, so the text decides; comparing hashes first spares most
      // of the text comparisons.
      if (cell.hash == hash && terms.term(terms.frequencies[cell.slot].first) == token) return at;
    }
  }

  // Places the cells again by their stored hashes. The terms are already distinct, so no text is
  // compared and the first empty cell will do.
  void grow() {
    std::vector<Cell> old = std::move(table_);
    table_.assign(old.size() * 2, kEmpty);
    const std::size_t mask = table_.size() - 1;
    for (const Cell& cell : old) {
      if (cell.slot == kNoSlot) continue;
      std::size_t at = static_cast<std::size_t>(cell.hash) & mask;
      while (table_[at].slot != kNoSlot) at = (at + 1) & mask;
      table_[at] = cell;
    }
  }

  std::vector<Cell> table_;
  std::size_t used_ = 0;
};

}  // namespace

PassageTerms count_passage_terms(const std::vector<WeightedField>& fields) {
  PassageTerms terms;
  std::size_t total = 0;
  for (const auto& field : fields) total += field.text.size() + 1;
  terms.folded.reserve(total);
  std::vector<std::pair<std::size_t, std::size_t>> spans;  // each field's folded text within `folded`
  spans.reserve(fields.size());
  for (const auto& field : fields) {
    const std::size_t start = terms.folded.size();
    terms.folded += retrieval_fold(field.text);
    spans.emplace_back(start, terms.folded.size() - start);
    terms.folded += '\n';
  }
  // Taken only after the last append, since an append could move the buffer and leave the view
  // dangling.
  const std::string_view folded(terms.folded);
  // Most passages hold a few hundred distinct terms; the table grows past that.
  PassageTermSlots slot_of(std::min<std::size_t>(total / 8, 4096));
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const std::uint32_t weight = fields[f].weight;
    each_folded_token(folded.substr(spans[f].first, spans[f].second), [&](std::string_view token) {
      // Counted from the start of the whole buffer, not of the field, because the slice is later
      // cut from the whole buffer.
      const auto offset = static_cast<std::uint32_t>(token.data() - folded.data());
      const std::size_t slot = slot_of.find_or_add(terms, token, offset);
      // A term found once in a field of weight 2 and three times in one of weight 1 ends with
      // frequency 5 and adds 5 to the length.
      terms.frequencies[slot].second += weight;
      terms.length += weight;
    });
  }
  return terms;
}

std::span<const Posting> term_postings(const RetrievalIndex& index, std::string_view term) {
  const auto it = index.term_ids.find(term);
  if (it == index.term_ids.end()) return {};
  const std::uint32_t start = index.posting_starts[it->second];
  // There is one more start than there are terms, so the last id also has an end. Starts of 0, 2,
  // 5 give id 1 the three postings from 2 up to 5.
  const std::uint32_t end = index.posting_starts[it->second + 1];
  return std::span<const Posting>(index.postings).subspan(start, end - start);
}

double average_passage_length(const std::vector<RetrievalPassage>& passages) {
  if (passages.empty()) return 0.0;
  double total = 0.0;
  for (const auto& passage : passages) total += static_cast<double>(passage.length);
  return total / static_cast<double>(passages.size());
}

std::vector<std::string> query_terms(std::string_view query) {
  std::vector<std::string> tokens = retrieval_tokens(query);
  // Sorting brings duplicates together for the removal, and it fixes the order in which scores are
  // summed, so floating-point sums come out the same for the same set of terms.
  std::sort(tokens.begin(), tokens.end());
  tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());
  return tokens;
}

// The average is raised to at least 1, so the division by it stays defined when there are no
// passages or none has tokens.
PassageScores::PassageScores(std::size_t passages, double avg_length)
    : total_(static_cast<double>(passages)), avgdl_(avg_length < 1.0 ? 1.0 : avg_length), scores_(passages, 0.0), seen_(passages, false) {}

double PassageScores::idf(std::size_t holding) const {
  const double n = static_cast<double>(holding);
  // Adding 1 inside the logarithm keeps the result above zero even for a term every passage holds:
  // of 10 passages, 10 holders give about 0.047 and 1 holder about 1.99.
  return std::log((total_ - n + 0.5) / (n + 0.5) + 1.0);
}

void PassageScores::add(std::uint32_t passage, double idf, double frequency, double length) {
  // At average length a frequency of 1 adds exactly the idf and a frequency of 3 about 1.57 times
  // it; the factor stays below 2.2. Longer passages gain less from the same frequency.
  const double term = (idf * frequency * 2.2) / (1.2 * (0.75 * length / avgdl_ + 0.25) + frequency);
  if (!seen_[passage]) {
    seen_[passage] = true;
    scored_.push_back(passage);
  }
  scores_[passage] += term;
}

std::vector<bool> PassageScores::contenders(const std::vector<RetrievalPassage>& passages,
                                           const std::optional<std::set<PassageKind>>& kinds,
                                           std::size_t limit) const {
  std::vector<bool> marked(scores_.size(), false);
  std::vector<double> allowed;
  allowed.reserve(scored_.size());
  for (const std::uint32_t number : scored_) {
    if (!kinds || kinds->contains(passages[number].kind)) allowed.push_back(scores_[number]);
  }
  const std::size_t kept = std::min(limit, allowed.size());
  // Leaves before the position below is computed, as kept - 1 would wrap around at zero.
  if (kept == 0) return marked;
  const auto higher = [](double a, double b) { return std::strong_order(a, b) > 0; };
  std::nth_element(allowed.begin(), allowed.begin() + static_cast<std::ptrdiff_t>(kept - 1), allowed.end(), higher);
  const double least = allowed[kept - 1];
  for (const std::uint32_t number : scored_) {
    // Ties with the lowest kept score are marked too, since kind and id settle them later. With
    // limit 2 and scores 5, 3, 3, 1, the lowest kept is 3 and three passages are marked.
    if ((!kinds || kinds->contains(passages[number].kind)) && std::strong_order(scores_[number], least) >= 0) {
      marked[number] = true;
    }
  }
  return marked;
}

std::vector<RetrievalHit> PassageScores::best(const std::vector<RetrievalPassage>& passages,
                                              const std::optional<std::set<PassageKind>>& kinds,
                                              std::size_t limit) const {
  struct Candidate {
    double score;
    PassageKind kind;
    // Points into the caller's passages, so sorting moves no strings.
    const std::string* id;
    std::uint32_t number;  // equal in all else: passage order, as a stable sort keeps it
  };
  std::vector<Candidate> candidates;
  candidates.reserve(scored_.size());
  for (const std::uint32_t number : scored_) {
    const auto& passage = passages[number];
    if (kinds && !kinds->contains(passage.kind)) continue;
    candidates.push_back({scores_[number], passage.kind, &passage.id, number});
  }
  auto better = [](const Candidate& a, const Candidate& b) {
    if (const auto order = std::strong_order(a.score, b.score); order != 0) return order > 0;
    if (a.kind != b.kind) return a.kind < b.kind;
    if (*a.id != *b.id) return *a.id < *b.id;
    return a.number < b.number;
  };
  const std::size_t kept = std::min(limit, candidates.size());
  // Orders only the part that is returned; the rest stays unsorted.
  std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(kept), candidates.end(),
                    better);
  std::vector<RetrievalHit> hits;
  hits.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) {
    const auto& passage = passages[candidates[i].number];
    hits.push_back({passage.id, passage.title, candidates[i].score, passage.kind});
  }
  return hits;
}

std::vector<RetrievalHit> retrieve_passages(const RetrievalIndex& index, std::string_view query,
                                            const std::optional<std::set<PassageKind>>& kinds, std::size_t limit) {
  PassageScores scores(index.passages.size(), index.avg_length);
  for (const auto& token : query_terms(query)) {
    const auto postings = term_postings(index, token);
    if (postings.empty()) continue;
    // A passage has one posting per term, however often it holds it, so the number of postings is
    // the number of holding passages.
    const double idf = scores.idf(postings.size());
    for (const auto& posting : postings) {
      scores.add(posting.passage, idf, static_cast<double>(posting.frequency),
                 static_cast<double>(index.passages[posting.passage].length));
    }
  }
  return scores.best(index.passages, kinds, limit);
}

}  // namespace vorin
