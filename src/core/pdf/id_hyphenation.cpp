/*
 * Finds syllable breaks by cutting a word into units, each a letter or a two-letter pair, and
 * placing a break between each two neighbouring vowel units. A length filter then drops breaks too
 * near the word's ends. The text pass splits UTF-8 text into words, asks for the breaks of each
 * and copies everything else through unchanged.
 */
#include "core/pdf/id_hyphenation.hpp"

#include "base/ascii.hpp"
#include "base/utf8.hpp"
#include "platform/unicode/char_properties.hpp"

namespace vorin {

namespace {

constexpr std::string_view kSoftHyphen = "\u00AD";

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_vowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// `pairs` is read two letters at a time, so "khsy" holds "kh" and "sy" but not the "hs" that
// straddles them.
bool is_pair(char c, char d, std::string_view pairs) {
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
    if (pairs[i] == c && pairs[i + 1] == d) return true;
  return false;
}

struct Unit {
  std::size_t start = 0;
  bool vowel = false;
};

void write_word(std::string& out, std::string_view word) {
  std::size_t from = 0;
  for (std::size_t at : id_word_breaks(word)) {
    out.append(word.substr(from, at - from));
    out.append(kSoftHyphen);
    from = at;
  }
  out.append(word.substr(from));
}

}  // namespace

// "bintang" becomes the units b, i, n, t, a, ng. The vowels i and a have two units between them,
// so the break goes before the second, t: offset 3, "bin-tang".
std::vector<std::size_t> id_syllable_breaks(std::string_view word) {
  std::string lower(word);
  for (char& c : lower) c = ascii_lower(c);

  std::vector<Unit> units;
  for (std::size_t i = 0; i < lower.size();) {
    char c = lower[i];
    // The zero byte after the last letter matches no pair.
    char d = i + 1 < lower.size() ? lower[i + 1] : '\0';
    bool vowel = is_vowel(c);
    bool pair = vowel ? is_pair(c, d, "aiaueioi") : is_pair(c, d, "khsynyng");
    units.push_back({i, vowel});
    i += pair ? 2 : 1;
  }

  std::vector<std::size_t> breaks;
  std::size_t previous = units.size();  // none yet
  for (std::size_t b = 0; b < units.size(); ++b) {
    if (!units[b].vowel) continue;
    if (previous != units.size()) {
      std::size_t a = previous;
      std::size_t between = b - a - 1;
      // Vowels side by side part between them ("bu-ah"), a single consonant unit goes with the
      // second vowel ("bu-ku"), and of two or more the first stays behind.
      std::size_t at = between == 0 ? b : between == 1 ? a + 1 : a + 2;
      breaks.push_back(units[at].start);
    }
    previous = b;
  }
  return breaks;
}

std::vector<std::size_t> id_word_breaks(std::string_view word) {
  for (char c : word)
    if (!is_ascii_letter(c)) return {};
  std::vector<std::size_t> kept;
  // "bintang" keeps its break at 3, with 4 letters after it; "buku" loses its break at 2, as only
  // 2 letters would follow.
  for (std::size_t p : id_syllable_breaks(word))
    if (p >= 2 && word.size() - p >= 3) kept.push_back(p);
  return kept;
}

std::string hyphenate_id_text(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  std::size_t word_start = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp = 0;
    std::size_t len = decode_utf8(text, pos, cp);
    if (len == 0) len = 1;  // an invalid byte is no letter
    // Digits and letters beyond ASCII extend the word, so `id_word_breaks` then refuses the whole
    // run and not just a part of it.
    bool alnum = len == 1 && cp != 0xFFFD ? (is_ascii_letter(static_cast<char>(cp)) || (cp >= '0' && cp <= '9'))
                                          : (cp != 0xFFFD && is_alphanumeric(cp));
    // A separator closes the word before it, possibly an empty one, and is copied byte for byte,
    // invalid bytes included.
    if (!alnum) {
      write_word(out, text.substr(word_start, pos - word_start));
      out.append(text.substr(pos, len));
      word_start = pos + len;
    }
    pos += len;
  }
  // The text may end inside a word, which no separator has written yet.
  write_word(out, text.substr(word_start));
  return out;
}

}  // namespace vorin
