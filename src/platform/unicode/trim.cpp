/*
 * Narrows a view character by character from either end. The results point into the caller's text,
 * which must outlive them.
 */
#include "platform/unicode/trim.hpp"

#include "platform/unicode/char_properties.hpp"
#include "base/utf8.hpp"

namespace vorin {

std::string_view trim_white_space_start(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t c;
    const std::size_t n = decode_utf8(text, pos, c);
    // A byte that does not decode ends the trimming and is kept.
    if (n == 0 || !is_white_space(c)) break;
    pos += n;
  }
  return text.substr(pos);
}

std::string_view trim_white_space_end(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    // Step back to the first byte of the last character.
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    char32_t c;
    const std::size_t n = decode_utf8(text, start, c);
    // The character must fill exactly the bytes stepped over; stray continuation bytes make the
    // lengths differ and stop the trimming there.
    if (n != end - start || !is_white_space(c)) break;
    end = start;
  }
  return text.substr(0, end);
}

std::string_view trim_white_space(std::string_view text) {
  return trim_white_space_end(trim_white_space_start(text));
}

}  // namespace vorin
