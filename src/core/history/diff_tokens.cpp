/*
 * Cuts a text into the units a comparison works on, either words or single characters as a reader
 * sees them. The tokens are views into the given text, which must outlive them. In order and
 * joined together they give back the whole text, white space and invalid bytes included, so a
 * comparison can rebuild both sides from them.
 */
#include "core/history/diff_tokens.hpp"

#include <unicode/uchar.h>

#include <cstddef>

#include "base/ascii.hpp"
#include "base/utf8.hpp"
#include "core/counts/char_classes.hpp"
#include "platform/unicode/grapheme_segmenter.hpp"

namespace vorin {

namespace {

// Letters, numbers and marks, but not the CJK characters, which stand alone.
bool is_diff_word_char(char32_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  // CJK characters can be letters by category too, so they must be ruled out before the mask test,
  // or a whole run of them would become one token.
  if (is_count_cjk(c)) return false;
  const auto mask = U_GET_GC_MASK(static_cast<UChar32>(c));
  return (mask & (U_GC_L_MASK | U_GC_N_MASK | U_GC_M_MASK)) != 0;
}

bool is_word_joiner(char32_t c) { return c == '\'' || c == 0x2019 || c == '-'; }

// The character at `pos` and its length; a byte that is not UTF-8 is one
// character of its own that is neither white space nor part of a word.
struct CharAt {
  char32_t c;
  std::size_t len;
};

CharAt char_at(std::string_view text, std::size_t pos) {
  const auto byte = static_cast<unsigned char>(text[pos]);
  if (byte < 0x80) return {byte, 1};
  char32_t c;
  const std::size_t len = decode_utf8(text, pos, c);
  // The length of 1 keeps the callers' loops moving past a bad byte. U+FFFD is a symbol by
  // category, so it ends a word.
  if (len == 0) return {0xFFFD, 1};
  return {c, len};
}

std::vector<std::string_view> word_tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const CharAt first = char_at(text, pos);
    pos += first.len;
    // A run of white space is one token, a word is one token, and any other character stands
    // alone.
    if (is_count_white_space(first.c)) {
      while (pos < text.size()) {
        const CharAt next = char_at(text, pos);
        if (!is_count_white_space(next.c)) break;
        pos += next.len;
      }
    } else if (is_diff_word_char(first.c)) {
      while (pos < text.size()) {
        const CharAt next = char_at(text, pos);
        if (is_diff_word_char(next.c)) {
          pos += next.len;
          continue;
        }
        // A joiner belongs to the word only with a word character right after it: "don't" is one
        // token, but "well-" gives "well" and "-", and "a--b" gives four tokens.
        if (!is_word_joiner(next.c) || pos + next.len >= text.size()) break;
        const CharAt after = char_at(text, pos + next.len);
        if (!is_diff_word_char(after.c)) break;
        // The joiner and the character after it are taken together, since that character has just
        // been tested.
        pos += next.len + after.len;
      }
    }
    tokens.push_back(text.substr(start, pos - start));
  }
  return tokens;
}


std::vector<std::string_view> char_tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  // In ASCII text the only cluster longer than one byte is "\r\n", so the segmenter is not needed.
  if (is_ascii(text)) {
    tokens.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
      const std::size_t len = text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
      tokens.push_back(text.substr(pos, len));
      pos += len;
    }
    return tokens;
  }
  std::vector<std::size_t> ends;
  grapheme_cluster_ends(text, ends);
  tokens.reserve(ends.size());
  std::size_t start = 0;
  for (const std::size_t end : ends) {
    // An end that does not advance is skipped, which keeps empty tokens out.
    if (end <= start) continue;
    tokens.push_back(text.substr(start, end - start));
    start = end;
  }
  // Whatever lies past the last reported end becomes one final token, so no text is lost.
  if (start < text.size()) tokens.push_back(text.substr(start));
  return tokens;
}

}  // namespace

std::vector<std::string_view> diff_tokens(std::string_view text, DiffGranularity granularity) {
  return granularity == DiffGranularity::Word ? word_tokens(text) : char_tokens(text);
}

}  // namespace vorin
