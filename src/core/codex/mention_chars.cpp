/*
 * Answers yes-or-no questions about single code points with range checks and Unicode property
 * lookups, and keeps no state.
 */
#include "core/codex/mention_chars.hpp"

#include "core/text/word_char.hpp"
#include "platform/unicode/char_properties.hpp"

namespace vorin {
namespace {

bool is_written_without_spaces(char32_t c) {
  return c == 0x3005 || c == 0x3007 || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF66 && c <= 0xFF9F) || (c >= 0x20000 && c <= 0x3134F);
}

}  // namespace

// Also false for characters that are no word characters at all, so a false answer does not by
// itself mean kana or an ideograph.
bool needs_word_boundary(char32_t c) { return is_word_char(c) && !is_written_without_spaces(c); }

bool is_latin_letter(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return is_latin_script(c);
}

bool is_uppercase_char(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z';
  return is_uppercase_letter_category(c);
}

}  // namespace vorin
