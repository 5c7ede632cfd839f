/*
 * Lower-cases pure ASCII text byte by byte and gives anything else to ICU, after invalid bytes
 * have been replaced.
 */
#include "platform/unicode/case_mapping.hpp"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>

#include "base/log_line.hpp"
#include "base/utf8.hpp"

namespace vorin {

std::string to_lower_full(std::string_view text) {
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    std::string out(text);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  }
  // Stays empty when the text is already valid UTF-8, so `input` views the caller's bytes without
  // a copy.
  const std::string valid = is_valid_utf8(text) ? std::string() : lossy_utf8(text);
  const std::string_view input = valid.empty() ? text : std::string_view(valid);
  std::string out;
  out.reserve(input.size());
  icu::StringByteSink<std::string> sink(&out);
  UErrorCode status = U_ZERO_ERROR;
  icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(input.data(), static_cast<int32_t>(input.size())), sink,
                            nullptr, status);
  // On failure the caller gets the text with its case unchanged, though invalid bytes are already
  // replaced.
  if (U_FAILURE(status)) {
    log_line("lower-casing failed: " + std::string(u_errorName(status)));
    return std::string(input);
  }
  return out;
}

}  // namespace vorin
