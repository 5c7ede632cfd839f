/*
 * Sorts single code points into the classes that counting rests on. White space and alphanumerics
 * are settled by plain comparisons for ASCII and by ICU's Unicode tables above it; the CJK test is
 * a fixed list of ranges.
 */
#include "core/counts/char_classes.hpp"

#include <unicode/uchar.h>

namespace vorin {

bool is_count_white_space(char32_t c) {
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
  return u_isUWhiteSpace(static_cast<UChar32>(c));
}

bool is_count_alphanumeric(char32_t c) {
  if (c < 0x80) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  }
  const auto cp = static_cast<UChar32>(c);
  if (u_isUAlphabetic(cp)) return true;
  const int8_t type = u_charType(cp);
  // Digits and signs such as "²" are numeric without being Alphabetic, so the category has to be
  // asked as well.
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool is_count_cjk(char32_t c) {
  return c == 0x3005 || c == 0x3007 || (c >= 0x3040 && c <= 0x30FF) ||
         (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF66 && c <= 0xFF9F) || (c >= 0x20000 && c <= 0x3134F);
}

bool is_word_separator(char32_t c) {
  return c == 0x2013 || c == 0x2014 || c == 0x2026 || is_count_white_space(c);
}

}  // namespace vorin
