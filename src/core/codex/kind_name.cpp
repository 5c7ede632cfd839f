/*
 * Cleans a name by walking its composed text one code point at a time and leaving the final
 * spacing to join_words.
 */
#include "core/codex/kind_name.hpp"

#include "core/codex/codex_entry_reader.hpp"
#include "platform/unicode/normalization.hpp"
#include "base/utf8.hpp"

namespace vorin {

namespace {

bool is_hidden(char32_t c) {
  return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

}  // namespace

std::string clean_kind_name(std::string_view text) {
  const std::string nfc = to_nfc(text);
  std::string spaced;
  spaced.reserve(nfc.size());
  std::size_t pos = 0;
  while (pos < nfc.size()) {
    char32_t c = 0;
    std::size_t n = decode_utf8(nfc, pos, c);
    // A step of zero would keep the loop on the same byte for ever.
    if (n == 0) n = 1;
    if (is_hidden(c)) {
      // A space instead of nothing keeps words apart: "a", tab, "b" becomes "a b", not "ab".
      spaced += ' ';
    } else {
      spaced.append(nfc, pos, n);
    }
    pos += n;
  }
  return join_words(spaced);
}

}  // namespace vorin
