#include "core/search/retrieval_corpus.hpp"

#include <algorithm>
#include <unordered_map>

#include "core/parallel/parallel_for.hpp"
#include "core/search/ascii_token_count.hpp"

namespace vorin {
namespace {

std::size_t passage_count(const RetrievalCorpus& corpus) {
  return corpus.scenes.size() + corpus.entries.size() + corpus.memories.size();
}

// The weighted fields of passage `i`: scenes, then entries, then memories.
std::vector<WeightedField> passage_fields(const RetrievalCorpus& corpus, std::size_t i) {
  if (i < corpus.scenes.size()) {
    const auto& scene = corpus.scenes[i];
    return {{scene.title, 2}, {scene.synopsis, 1}, {scene.body, 1}};
  }
  i -= corpus.scenes.size();
  if (i < corpus.entries.size()) {
    const auto& entry = corpus.entries[i];
    return {{entry.title, 2}, {entry.aliases, 2}, {entry.summary, 1}, {entry.body, 1}};
  }
  const auto& memory = corpus.memories[i - corpus.entries.size()];
  return {{memory.summary, 1}, {memory.when, 1}, {memory.changes, 1}};
}

// The passages in corpus order, with their kinds and the given lengths, unnamed.
std::vector<RetrievalPassage> corpus_passages(const RetrievalCorpus& corpus, const std::vector<std::uint32_t>& lengths) {
  std::vector<RetrievalPassage> passages(lengths.size());
  std::size_t i = 0;
  for (std::size_t s = 0; s < corpus.scenes.size(); ++s, ++i) passages[i].kind = PassageKind::scene;
  for (const auto& entry : corpus.entries) passages[i++].kind = entry.lore ? PassageKind::lore : PassageKind::entry;
  for (std::size_t m = 0; m < corpus.memories.size(); ++m, ++i) passages[i].kind = PassageKind::memory;
  for (i = 0; i < passages.size(); ++i) passages[i].length = lengths[i];
  return passages;
}

// Gives the passages their ids and titles; with `wanted`, only those it marks.
void name_corpus_passages(const RetrievalCorpus& corpus, std::vector<RetrievalPassage>& passages,
                          const std::vector<bool>* wanted = nullptr) {
  auto named = [&](std::size_t i) { return wanted == nullptr || (*wanted)[i]; };
  std::size_t i = 0;
  for (const auto& scene : corpus.scenes) {
    if (named(i)) {
      passages[i].id = scene.id;
      passages[i].title = scene.title;
    }
    ++i;
  }
  for (const auto& entry : corpus.entries) {
    if (named(i)) {
      passages[i].id = entry.id;
      passages[i].title = entry.title;
    }
    ++i;
  }
  // A memory is titled with the first scene of its id.
  std::unordered_map<std::string_view, std::string_view> scene_titles;
  if (!corpus.memories.empty()) {
    for (const auto& scene : corpus.scenes) scene_titles.try_emplace(scene.id, scene.title);
  }
  for (const auto& memory : corpus.memories) {
    if (named(i)) {
      passages[i].id = memory.scene_id;
      const auto title = scene_titles.find(memory.scene_id);
      if (title != scene_titles.end()) passages[i].title = title->second;
    }
    ++i;
  }
}

// Adds each field's weighted tokens to `length` and its weighted tokens that are
// terms[t] to counts[t], as counting the terms of the folded fields would: an ASCII
// field is counted as written (folding it only lowers its letters).
void count_scanned_terms(const std::vector<WeightedField>& fields, const std::vector<std::string>& terms,
                         std::uint32_t& length, std::vector<std::uint32_t>& counts) {
  std::vector<std::uint32_t> matches;
  for (const auto& field : fields) {
    if (const auto tokens = count_ascii_tokens(field.text, terms, matches)) {
      length += field.weight * *tokens;
      for (std::size_t t = 0; t < terms.size(); ++t) counts[t] += field.weight * matches[t];
      continue;
    }
    each_weighted_token({field}, [&](std::string_view token, std::uint32_t weight) {
      length += weight;
      for (std::size_t t = 0; t < terms.size(); ++t) {
        if (token == terms[t]) counts[t] += weight;
      }
    });
  }
}

}  // namespace

RetrievalIndex build_retrieval_index(const RetrievalCorpus& corpus, std::size_t threads) {
  const std::size_t total = passage_count(corpus);
  RetrievalIndex index;
  std::vector<std::uint32_t> lengths(total);
  // Each passage's terms by id with their frequencies, and how many passages hold each id.
  std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> passage_terms(total);
  std::vector<std::uint32_t> holding;
  // Counted a block at a time, so that only one block's folded texts are held at once.
  constexpr std::size_t kBlock = 2048;
  for (std::size_t first = 0; first < total; first += kBlock) {
    const std::size_t count = std::min(kBlock, total - first);
    std::vector<PassageTerms> terms(count);
    parallel_for(count, threads, [&](std::size_t i) { terms[i] = count_passage_terms(passage_fields(corpus, first + i)); });
    for (std::size_t i = 0; i < count; ++i) {
      lengths[first + i] = terms[i].length;
      auto& ids = passage_terms[first + i];
      ids.reserve(terms[i].frequencies.size());
      for (const auto& [slice, frequency] : terms[i].frequencies) {
        const std::string_view term = terms[i].term(slice);
        auto found = index.term_ids.find(term);
        if (found == index.term_ids.end()) {
          found = index.term_ids.emplace(std::string(term), static_cast<std::uint32_t>(holding.size())).first;
          holding.push_back(0);
        }
        ids.emplace_back(found->second, frequency);
        ++holding[found->second];
      }
    }
  }
  index.posting_starts.assign(holding.size() + 1, 0);
  for (std::size_t t = 0; t < holding.size(); ++t) index.posting_starts[t + 1] = index.posting_starts[t] + holding[t];
  index.postings.resize(index.posting_starts.back());
  std::vector<std::uint32_t> next(index.posting_starts.begin(), index.posting_starts.end() - 1);
  for (std::size_t i = 0; i < total; ++i) {
    for (const auto& [id, frequency] : passage_terms[i]) index.postings[next[id]++] = {static_cast<std::uint32_t>(i), frequency};
    passage_terms[i] = {};
  }
  index.passages = corpus_passages(corpus, lengths);
  name_corpus_passages(corpus, index.passages);
  index.avg_length = average_passage_length(index.passages);
  return index;
}

std::vector<RetrievalHit> scan_retrieval_corpus(const RetrievalCorpus& corpus, std::string_view query,
                                                const std::optional<std::set<PassageKind>>& kinds, std::size_t limit,
                                                std::size_t threads) {
  const std::vector<std::string> terms = query_terms(query);
  const std::size_t total = passage_count(corpus);
  // Each passage's length and its weighted count of each query term.
  std::vector<std::uint32_t> lengths(total, 0);
  std::vector<std::uint32_t> frequencies(total * terms.size(), 0);
  parallel_for(total, threads, [&](std::size_t i) {
    // Counted here and stored once: neighbouring passages are counted on other threads.
    std::vector<std::uint32_t> counts(terms.size(), 0);
    std::uint32_t length = 0;
    count_scanned_terms(passage_fields(corpus, i), terms, length, counts);
    lengths[i] = length;
    std::copy(counts.begin(), counts.end(), frequencies.begin() + static_cast<std::ptrdiff_t>(i * terms.size()));
  });

  std::vector<RetrievalPassage> passages = corpus_passages(corpus, lengths);
  PassageScores scores(total, average_passage_length(passages));
  for (std::size_t t = 0; t < terms.size(); ++t) {
    std::size_t holding = 0;
    for (std::size_t i = 0; i < total; ++i) holding += frequencies[i * terms.size() + t] > 0;
    if (holding == 0) continue;
    const double idf = scores.idf(holding);
    for (std::size_t i = 0; i < total; ++i) {
      const std::uint32_t frequency = frequencies[i * terms.size() + t];
      if (frequency > 0) {
        scores.add(static_cast<std::uint32_t>(i), idf, static_cast<double>(frequency),
                   static_cast<double>(lengths[i]));
      }
    }
  }
  // Only passages that may be among the best need their id and title.
  const std::vector<bool> contenders = scores.contenders(passages, kinds, limit);
  name_corpus_passages(corpus, passages, &contenders);
  return scores.best(passages, kinds, limit);
}

}  // namespace vorin
