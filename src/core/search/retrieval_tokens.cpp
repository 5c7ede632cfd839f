/*
 * Brings text to one lowercase, normalized form and splits it into tokens, so that differently
 * written forms of a word compare equal byte by byte. ASCII text skips the Unicode steps.
 */
#include "core/search/retrieval_tokens.hpp"

#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/normalization.hpp"

namespace vorin {

std::string retrieval_fold(std::string_view text) {
  bool ascii = true;
  for (const char ch : text) {
    if (static_cast<unsigned char>(ch) >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) {
    std::string lower(text);
    for (char& ch : lower) {
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return lower;
  }
  // Text already in NFC is lowered directly, sparing a normalized copy.
  if (is_nfc(text)) return to_lower_full(text);
  return to_lower_full(to_nfc(text));
}

std::vector<std::string> retrieval_tokens(std::string_view text) {
  std::vector<std::string> tokens;
  const std::string folded = retrieval_fold(text);
  // Tokens are copied because the folded text ends with this call.
  each_folded_token(folded, [&](std::string_view token) { tokens.emplace_back(token); });
  return tokens;
}

}  // namespace vorin
