/*
 * Counts the characters of a text in two classes and turns the counts into tokens at the end.
 * Counts can be added before tokens() rounds, which avoids rounding up once per piece.
 */
#include "core/ai/token_estimate.hpp"

#include <limits>

#include "base/utf8.hpp"
#include "core/text/word_chars.hpp"

namespace vorin {

TokenCount count_tokens(std::string_view text) {
  std::uint64_t dense = 0;
  std::uint64_t other = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++other;
      ++pos;
      continue;
    }
    char32_t c = 0;
    std::size_t len = decode_utf8(text, pos, c);
    if (len == 0) len = 1;
    if (is_single_char_word(c)) {
      ++dense;
    } else {
      ++other;
    }
    pos += len;
  }
  return {dense, other};
}

std::uint32_t TokenCount::tokens() const {
  // Adding 3 rounds the quarters up: 2 dense and 5 others give 2 + 8 / 4 = 4.
  const std::uint64_t total = dense + (other + 3) / 4;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(total < kMax ? total : kMax);
}

std::uint32_t estimate_tokens(std::string_view text) { return count_tokens(text).tokens(); }

}  // namespace vorin
