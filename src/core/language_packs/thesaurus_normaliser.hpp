#pragma once
// Finding a query word's lemma in a thesaurus index: the word itself when it is a key, else
// the first candidate base form (English or Indonesian rules) that is one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/language_packs/thesaurus_index.hpp"

namespace vorin {

struct LemmaMatch {
  std::string lemma;
  const std::vector<std::uint32_t>* ids = nullptr;  // the index's own list
};

// `word` is trimmed and lower-cased; `lang` "id" takes the Indonesian rules, anything else
// the English ones.
std::optional<LemmaMatch> normalize_thesaurus_word(const ThesaurusIndex& index, std::string_view word,
                                                   std::string_view lang);

// The candidates in order, without looking at an index (for tests and the normaliser).
std::vector<std::string> english_lemma_candidates(std::string_view word);
std::vector<std::string> indonesian_lemma_candidates(std::string_view word);

}  // namespace vorin
