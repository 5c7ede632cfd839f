#pragma once
// Search terms of a text: NFC, full lower case, runs of letters and digits;
// each CJK ideograph, Hangul syllable or kana is a term of its own. No stop
// words, no minimum length ("Don't" gives "don" and "t"). The memory text shape
// (core/ai/text_shape) splits its words otherwise, on purpose: stored shapes rest on it.

#include <string>
#include <string_view>
#include <vector>

#include "core/text/word_chars.hpp"
#include "platform/unicode/char_properties.hpp"
#include "base/utf8.hpp"

namespace vorin {

// The text in NFC and lower case (ASCII text is only lower-cased).
std::string retrieval_fold(std::string_view text);

// Calls f(token) for every token of a folded text, in text order; each token is
// a slice of `folded`.
template <class F>
void each_folded_token(std::string_view folded, F&& f) {
  std::size_t start = 0;
  std::size_t end = 0;  // start == end: no token under way
  auto flush = [&] {
    if (end > start) f(folded.substr(start, end - start));
  };
  std::size_t pos = 0;
  while (pos < folded.size()) {
    const unsigned char byte = static_cast<unsigned char>(folded[pos]);
    if (byte < 0x80) {
      const bool word = (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z');
      if (word) {
        if (end != pos) start = pos;
        end = pos + 1;
      } else {
        flush();
        start = end = pos + 1;
      }
      ++pos;
      continue;
    }
    char32_t c = 0;
    std::size_t len = decode_utf8(folded, pos, c);
    if (len == 0) len = 1;
    if (is_single_char_word(c)) {
      flush();
      f(folded.substr(pos, len));
      start = end = pos + len;
    } else if (is_alphabetic(c) || is_numeric(c)) {
      if (end != pos) start = pos;
      end = pos + len;
    } else {
      flush();
      start = end = pos + len;
    }
    pos += len;
  }
  flush();
}

// The tokens in text order, repeats kept.
std::vector<std::string> retrieval_tokens(std::string_view text);

}  // namespace vorin
