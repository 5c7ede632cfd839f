/*
 * Judges whether a match stands alone by decoding the character on each side of it. A missing
 * neighbour counts as no word character.
 */
#include "core/text/word_char.hpp"

#include "base/utf8.hpp"
#include "platform/unicode/char_properties.hpp"

namespace vorin {

bool is_word_char(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  return is_letter_or_number_category(c);
}

bool opt_char_is_word(std::optional<char32_t> c) { return c.has_value() && is_word_char(*c); }

std::optional<char32_t> utf8_char_before(std::string_view text, std::size_t end) {
  if (end == 0 || end > text.size()) return std::nullopt;
  // Steps back over continuation bytes towards the lead byte, four bytes at most.
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  char32_t c;
  const std::size_t n = decode_utf8(text, start, c);
  // An `end` inside a character also fails this test.
  return start + n == end ? c : U'\uFFFD';
}

std::optional<char32_t> utf8_char_at(std::string_view text, std::size_t start) {
  if (start >= text.size()) return std::nullopt;
  char32_t c;
  decode_utf8(text, start, c);
  return c;
}

// "cat" fails in "cats" but passes in "cat_1", as the underscore is no word character.
bool is_whole_word_match(std::string_view text, std::size_t start, std::size_t end) {
  return !opt_char_is_word(utf8_char_before(text, start)) && !opt_char_is_word(utf8_char_at(text, end));
}

}  // namespace vorin
