#include "core/text/word_char.hpp"

#include "platform/unicode/char_properties.hpp"

namespace vorin {

bool is_word_char(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  return is_letter_or_number_category(c);
}

}  // namespace vorin
