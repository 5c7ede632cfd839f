/*
 * Normalises names, derives their macron spellings and orders them, decoding UTF-8 as it goes and
 * keeping no state. Normalising has to come before macron_variants, which knows only composed
 * vowels: an "o" followed by a combining macron would pass as having none.
 */
#include "core/codex/pattern_text.hpp"

#include "base/utf8.hpp"
#include "platform/unicode/normalization.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// The range ends at U+200A, so the zero-width space U+200B is no separator and stays in the text.
bool is_pattern_separator(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// The plain vowel of a macron vowel, or 0.
char macron_base(char32_t c) {
  switch (c) {
    case U'Ā': return 'A';
    case U'ā': return 'a';
    case U'Ē': return 'E';
    case U'ē': return 'e';
    case U'Ī': return 'I';
    case U'ī': return 'i';
    case U'Ō': return 'O';
    case U'ō': return 'o';
    case U'Ū': return 'U';
    case U'ū': return 'u';
    default: return 0;
  }
}

// The second letter of a long vowel written out: "u" after o, else the vowel again.
char long_vowel_tail(char base) {
  // Setting bit 0x20 makes an ASCII letter lower case, so the tail is small even after a capital:
  // "O" gives "u" and "A" gives "a".
  const char lower = static_cast<char>(base | 0x20);
  return lower == 'o' ? 'u' : lower;
}

// The first UTF-16 unit of a code point, as the order of UTF-16 strings sees it.
std::uint32_t utf16_order_key(char32_t c) {
  if (c < 0x10000) return static_cast<std::uint32_t>(c);
  // This is the lead surrogate: U+1F600 gives 0xD800 + 0x3D = 0xD83D and so sorts before U+FF21,
  // although its code point is larger.
  return 0xD800 + ((static_cast<std::uint32_t>(c) - 0x10000) >> 10);
}

}  // namespace

std::string normalize_pattern_text(std::string_view text) {
  const std::string composed = to_nfc(text);
  const std::string_view trimmed = trim_white_space(composed);
  std::string out;
  out.reserve(trimmed.size());
  bool pending_space = false;
  for (std::size_t pos = 0; pos < trimmed.size();) {
    char32_t c;
    const std::size_t n = decode_utf8(trimmed, pos, c);
    const std::size_t step = n == 0 ? 1 : n;
    if (is_pattern_separator(c)) {
      // The space is only noted here and written when another character follows, so a run becomes
      // one space and none is left at either end.
      pending_space = !out.empty();
    } else {
      if (pending_space) out.push_back(' ');
      pending_space = false;
      out.append(trimmed.substr(pos, step));
    }
    pos += step;
  }
  return out;
}

std::vector<std::string> macron_variants(std::string_view text) {
  // Both spellings grow side by side in one pass: "Kōji" gives "Koji" and "Kouji".
  std::string plain;
  std::string long_vowels;
  bool any = false;
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c;
    const std::size_t n = decode_utf8(text, pos, c);
    const std::size_t step = n == 0 ? 1 : n;
    if (const char base = macron_base(c)) {
      any = true;
      plain.push_back(base);
      long_vowels.push_back(base);
      long_vowels.push_back(long_vowel_tail(base));
    } else {
      plain.append(text.substr(pos, step));
      long_vowels.append(text.substr(pos, step));
    }
    pos += step;
  }
  if (!any) return {std::string(text)};
  return {std::string(text), std::move(plain), std::move(long_vowels)};
}

std::strong_ordering compare_pattern_owner(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t ca;
    char32_t cb;
    const std::size_t na = decode_utf8(a, i, ca);
    const std::size_t nb = decode_utf8(b, j, cb);
    if (ca != cb) {
      const auto ka = utf16_order_key(ca);
      const auto kb = utf16_order_key(cb);
      if (ka != kb) return ka <=> kb;
      return ca <=> cb;  // the same lead surrogate: the trail units order as the code points
    }
    i += na == 0 ? 1 : na;
    j += nb == 0 ? 1 : nb;
  }
  // Up to here the texts are alike, so the one with something left is the greater: "an" comes
  // before "ana", and two texts used up together are equal.
  return (a.size() - i == 0 ? 0 : 1) <=> (b.size() - j == 0 ? 0 : 1);
}

std::size_t scalar_count(std::string_view text) {
  std::size_t count = 0;
  // Counts the bytes that are not continuation bytes (binary 10xxxxxx), so "ō", stored as C5 8D,
  // counts once.
  for (const char byte : text) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return count;
}

}  // namespace vorin
