/*
 * Filters byte by byte, so bytes from 0x80 up pass through and UTF-8 sequences stay whole; the two
 * noncharacters are matched by all three of their bytes, and one cut short at the end is copied as
 * it stands.
 */
#include "core/export/clean_text.hpp"

namespace vorin {

std::string clean_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch == '\v' || ch == '\f') {
      out += ' ';
    } else if (ch < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') {
      continue;
    } else if (ch == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
               (static_cast<unsigned char>(text[i + 2]) == 0xBE || static_cast<unsigned char>(text[i + 2]) == 0xBF)) {
      i += 2;  // U+FFFE, U+FFFF
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out;
}

}  // namespace vorin
