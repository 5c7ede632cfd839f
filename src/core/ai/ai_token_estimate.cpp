/*
 * Walks the text one decoded character at a time, keeps two 64-bit tallies, and joins and limits
 * them only at the end.
 */
#include "core/ai/ai_token_estimate.hpp"

#include <limits>

#include "base/utf8.hpp"

namespace vorin {
namespace {

bool counts_whole(char32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x2FA1F) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x3040 && c <= 0x30FF);
}

}  // namespace

std::uint32_t estimate_tokens(std::string_view text) {
  std::uint64_t whole = 0;
  std::uint64_t quarters = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = 0;
    const std::size_t length = decode_utf8(text, pos, c);
    pos += length == 0 ? 1 : length;  // an invalid byte is one character
    if (counts_whole(c)) {
      ++whole;
    } else {
      ++quarters;
    }
  }
  // Adding 3 before dividing rounds up: 2 whole characters and 5 others give 2 + (5 + 3) / 4 = 4
  // tokens.
  const std::uint64_t total = whole + (quarters + 3) / 4;
  return total > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                           : static_cast<std::uint32_t>(total);
}

}  // namespace vorin
