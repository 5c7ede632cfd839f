/*
 * Counts words and characters in one pass over the UTF-8 text.
 */
#include "core/project/body_counts.hpp"

#include "platform/unicode/char_properties.hpp"
#include "platform/unicode/utf8.hpp"

namespace vorin {

Counts count_text(std::string_view text) {
  Counts counts;
  bool in_word = false;
  bool word_has_alnum = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp = 0;
    std::size_t len = decode_utf8(text, pos, cp);
    // A length of 0 still moves on by one byte, or the loop would never end.
    if (len == 0) len = 1;
    pos += len;
    // These dashes and the ellipsis end a word but count as characters: "ab", an em dash and "cd"
    // give 2 words and 5 characters.
    bool space = is_white_space(cp) || cp == U'\u2013' || cp == U'\u2014' || cp == U'\u2026';
    if (!is_white_space(cp)) ++counts.chars;
    if (space) {
      if (in_word && word_has_alnum) ++counts.words;
      in_word = false;
      word_has_alnum = false;
      continue;
    }
    in_word = true;
    if (is_alphabetic(cp) || is_numeric(cp)) word_has_alnum = true;
  }
  if (in_word && word_has_alnum) ++counts.words;
  return counts;
}

}  // namespace vorin
