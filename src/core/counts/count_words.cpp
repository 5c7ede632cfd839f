#include <array>

#include "core/counts/char_classes.hpp"
#include "core/counts/count_text.hpp"
#include "platform/unicode/utf8.hpp"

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

}  // namespace

uint64_t count_words(std::string_view plain) {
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
    i += len == 0 ? 1 : len;
    if (is_word_separator(cp)) {
      words += pending;
      pending = false;
    } else if (is_count_cjk(cp)) {
      words += static_cast<uint64_t>(pending) + 1;
      pending = false;
    } else if (is_count_alphanumeric(cp)) {
      pending = true;
    }
  }
  return words + pending;
}

}  // namespace vorin
