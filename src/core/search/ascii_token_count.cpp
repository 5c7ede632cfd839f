#include "core/search/ascii_token_count.hpp"

#include "base/ascii.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vorin {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHigh = 0x8080808080808080ull;

// The top bit of each byte of `x` (all below 0x80) that lies in [lo, hi]; no
// sum carries into the next byte.
std::uint64_t bytes_in_range(std::uint64_t x, unsigned lo, unsigned hi) {
  const std::uint64_t at_least_lo = x + kOnes * (0x80 - lo);
  const std::uint64_t above_hi = x + kOnes * (0x80 - hi - 1);
  return at_least_lo & ~above_hi & kHigh;
}

// The top bit of each zero byte of `y`, and of no other.
std::uint64_t zero_bytes(std::uint64_t y) {
  const std::uint64_t low_bits_set = (y & ~kHigh) + ~kHigh;
  return ~(low_bits_set | y | ~kHigh);
}

// The number of bytes of `x` with their top bit set, where no other bit is: each
// such bit moved to the bottom of its byte, and the bytes summed into the top one.
std::uint32_t top_bits_set(std::uint64_t x) { return static_cast<std::uint32_t>((((x >> 7) * kOnes) >> 56)); }

bool is_word_byte(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool is_matchable_term(std::string_view term) {
  return !term.empty() &&
         std::all_of(term.begin(), term.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// Whether the token starting at `at` is `term`: the term's bytes (lower-cased)
// with no letter or digit on either side.
bool is_term_at(std::string_view text, std::size_t at, std::string_view term) {
  if (at + term.size() > text.size()) return false;
  if (at > 0 && is_word_byte(text[at - 1])) return false;
  if (at + term.size() < text.size() && is_word_byte(text[at + term.size()])) return false;
  for (std::size_t j = 0; j < term.size(); ++j) {
    if (ascii_lower(text[at + j]) != term[j]) return false;
  }
  return true;
}

// A byte's value with bit 0x20 set: a letter's lower case, a digit itself.
std::uint64_t with_bit_0x20(std::uint64_t x) { return x | (kOnes * 0x20); }

}  // namespace

std::optional<std::uint32_t> count_ascii_tokens(std::string_view text, const std::vector<std::string>& terms,
                                                std::vector<std::uint32_t>& matches) {
  matches.assign(terms.size(), 0);
  // Each matchable term's first byte with 0x20 set, in every byte: the bytes equal
  // to it once 0x20 is set are where the term may start.
  std::vector<std::pair<std::size_t, std::uint64_t>> firsts;
  for (std::size_t t = 0; t < terms.size(); ++t) {
    if (is_matchable_term(terms[t])) firsts.emplace_back(t, kOnes * static_cast<unsigned char>(terms[t][0]));
  }
  std::uint32_t tokens = 0;
  std::size_t pos = 0;
  bool word_before = false;
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t previous_word = 0;  // top bit of byte 0 set when the byte before is a letter or digit
    for (; pos + 8 <= text.size(); pos += 8) {
      std::uint64_t x = 0;
      std::memcpy(&x, text.data() + pos, 8);
      if (x & kHigh) return std::nullopt;
      const std::uint64_t word = bytes_in_range(with_bit_0x20(x), 'a', 'z') | bytes_in_range(x, '0', '9');
      tokens += top_bits_set(word & ~((word << 8) | previous_word));
      previous_word = word >> 56;
      for (const auto& [t, first] : firsts) {
        for (std::uint64_t maybe = zero_bytes(with_bit_0x20(x) ^ first); maybe != 0; maybe &= maybe - 1) {
          matches[t] += is_term_at(text, pos + static_cast<std::size_t>(std::countr_zero(maybe) / 8), terms[t]);
        }
      }
    }
    word_before = previous_word != 0;
  }
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
    const bool word = is_word_byte(c);
    const bool starts = word && !word_before;
    word_before = word;
    if (!starts) continue;
    ++tokens;
    for (const auto& [t, first] : firsts) matches[t] += is_term_at(text, pos, terms[t]);
  }
  return tokens;
}

}  // namespace vorin
