/*
 * Copies text character by character and holds white space back until it is known to separate two
 * words.
 */
#include "platform/unicode/collapse_white_space.hpp"

#include "base/utf8.hpp"
#include "platform/unicode/char_properties.hpp"

namespace vorin {

std::string collapse_white_space(std::string_view text, InvalidUtf8 invalid, std::vector<std::size_t>* char_starts) {
  std::string out;
  out.reserve(text.size());
  // Set by white space and acted on at the next other character, so leading and trailing runs
  // write nothing: " a \t b " gives "a b" with char_starts 0, 1, 2.
  bool gap = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = 0;
    std::size_t len = decode_utf8(text, pos, c);
    // An undecodable byte is stepped over singly, so the loop advances.
    if (len == 0) len = 1;
    if (is_white_space(c)) {
      gap = true;
    } else {
      if (gap && !out.empty()) {
        if (char_starts != nullptr) char_starts->push_back(out.size());
        out.push_back(' ');
      }
      gap = false;
      if (char_starts != nullptr) char_starts->push_back(out.size());
      if (invalid == InvalidUtf8::replaced) append_utf8(out, c);
      else out.append(text.substr(pos, len));
    }
    pos += len;
  }
  return out;
}

}  // namespace vorin
