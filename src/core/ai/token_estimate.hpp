#pragma once
// The one token estimate of the assistant: a character of the CJK, kana and
// Hangul blocks counts one token, any other character a quarter, the quarters
// rounded up once for the whole text; saturates at the largest 32-bit count.

#include <cstdint>
#include <string_view>

namespace vorin {

std::uint32_t estimate_tokens(std::string_view text);

// The characters of a text by how they count, so that the estimate of texts
// joined end to end is had without joining them.
struct TokenCount {
  std::uint64_t dense = 0;  // CJK, kana and Hangul characters
  std::uint64_t other = 0;

  TokenCount& operator+=(const TokenCount& more) {
    dense += more.dense;
    other += more.other;
    return *this;
  }
  std::uint32_t tokens() const;
};

TokenCount count_tokens(std::string_view text);

}  // namespace vorin
