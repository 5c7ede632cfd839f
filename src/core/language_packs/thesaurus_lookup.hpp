#pragma once
// The thesaurus lookup: which installed thesauri are searched in which order, loading one on
// first use after its integrity re-check, and the ranked senses of the answer.

#include <optional>
#include <string>

#include "base/result.hpp"
#include "core/language_packs/pack_manager.hpp"
#include "core/language_packs/thesaurus_index.hpp"
#include "core/language_packs/thesaurus_records.hpp"

namespace vorin {

inline constexpr std::size_t kThesaurusQueryChars = 128;
inline constexpr std::size_t kThesaurusRelatedWords = 16;

Result<ThesaurusResult> thesaurus_lookup(PackManager& manager, const std::string& word,
                                         const std::optional<std::string>& lang);

// The answer of one loaded thesaurus; `lang` is "en" or "id".
ThesaurusResult lookup_thesaurus(const ThesaurusIndex& index, std::string_view word, std::string_view lang);

}  // namespace vorin
