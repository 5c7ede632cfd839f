/*
 * Counts words in one pass over plain UTF-8 text. ASCII bytes are classed by a table built at
 * compile time, code points below U+3000 by one filled on first use, and the rest by direct tests.
 * The loop carries a single flag, set while a word is open, and adds the word when something ends
 * it.
 */
#include <array>

#include "core/counts/char_classes.hpp"
#include "core/counts/count_text.hpp"
#include "base/utf8.hpp"

namespace vorin {

namespace {

enum AsciiClass : uint8_t { kOther, kSeparator, kAlnum };

constexpr std::array<uint8_t, 128> ascii_classes() {
  std::array<uint8_t, 128> table{};
  for (int c = 0; c < 128; ++c) {
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) {
      table[c] = kSeparator;
    } else if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      table[c] = kAlnum;
    }
  }
  return table;
}

constexpr std::array<uint8_t, 128> kAscii = ascii_classes();

enum WordClass : uint8_t { kNothing, kSeparates, kAlnumChar, kCjk };

WordClass classify(char32_t cp) {
  if (is_word_separator(cp)) return kSeparates;
  // CJK is tested before alphanumeric, since ideographs are also Alphabetic and would otherwise
  // run together into one word.
  if (is_count_cjk(cp)) return kCjk;
  if (is_count_alphanumeric(cp)) return kAlnumChar;
  return kNothing;
}

// Classes of the code points below U+3000 (Latin, Greek, Cyrillic, the
// punctuation block...), looked up once instead of asked for each character.
constexpr char32_t kTableEnd = 0x3000;

const std::array<uint8_t, kTableEnd>& low_classes() {
  static const auto table = [] {
    std::array<uint8_t, kTableEnd> t{};
    for (char32_t c = 0; c < kTableEnd; ++c) t[c] = classify(c);
    return t;
  }();
  return table;
}

}  // namespace

uint64_t count_words(std::string_view plain) {
  const auto& low = low_classes();
  uint64_t words = 0;
  bool pending = false;
  std::size_t i = 0;
  const std::size_t n = plain.size();
  while (i < n) {
    const auto byte = static_cast<unsigned char>(plain[i]);
    if (byte < 0x80) {
      const uint8_t cls = kAscii[byte];
      if (cls == kSeparator) {
        words += pending;
        pending = false;
      } else if (cls == kAlnum) {
        pending = true;
      }
      ++i;
      continue;
    }
    char32_t cp;
    const std::size_t len = decode_utf8(plain, i, cp);
    // A length of 0 still moves one byte on, so undecodable input can't stall the loop.
    i += len == 0 ? 1 : len;
    switch (cp < kTableEnd ? low[cp] : classify(cp)) {
      case kSeparates:
        words += pending;
        pending = false;
        break;
      case kCjk:
        // Closes an open word and counts the character itself: "ab漢c" adds 2 here and 1 for "c" at
        // the end, 3 in all.
        words += static_cast<uint64_t>(pending) + 1;
        pending = false;
        break;
      case kAlnumChar:
        pending = true;
        break;
      default:
        break;
    }
  }
  // The text may end inside a word that no separator has added yet.
  return words + pending;
}

}  // namespace vorin
