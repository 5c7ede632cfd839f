#pragma once
// Indonesian hyphenation: soft hyphens (U+00AD) at the syllable boundaries of
// a word, leaving at least two letters before a break and three after it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorin {

// The text with soft hyphens inserted into each word (a run of letters and digits).
std::string hyphenate_id_text(std::string_view text);
// The byte offsets at which a soft hyphen goes, ascending; none for a word
// holding anything but ASCII letters.
std::vector<std::size_t> id_word_breaks(std::string_view word);
// Every syllable boundary of the word, ascending, before the length filter.
std::vector<std::size_t> id_syllable_breaks(std::string_view word);

}  // namespace vorin
