/*
 * Brings text to a Unicode normalization form through ICU's shared normalizers, and tests for NFC.
 * The conversions run through one function that differs only in which normalizer it fetches. ASCII
 * text skips ICU, as it is the same in all these forms.
 */
#include "platform/unicode/normalization.hpp"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>

#include "base/ascii.hpp"
#include "base/log_line.hpp"
#include "base/utf8.hpp"

namespace vorin {
namespace {

using Instance = const icu::Normalizer2* (*)(UErrorCode&);

// `instance` picks the form. ICU owns the normalizer it returns, so nothing is deleted here.
std::string normalize(std::string_view text, Instance instance) {
  if (is_ascii(text)) return std::string(text);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = instance(status);
  const std::string valid = is_valid_utf8(text) ? std::string() : lossy_utf8(text);
  const std::string_view input = valid.empty() ? text : std::string_view(valid);
  // The text comes back unnormalized but with invalid bytes replaced, the same as when the
  // conversion itself fails below.
  if (U_FAILURE(status)) {
    log_line("unicode normalization unavailable: " + std::string(u_errorName(status)));
    return std::string(input);
  }
  std::string out;
  out.reserve(input.size());
  icu::StringByteSink<std::string> sink(&out);
  normalizer->normalizeUTF8(0, icu::StringPiece(input.data(), static_cast<int32_t>(input.size())), sink, nullptr,
                            status);
  if (U_FAILURE(status)) {
    log_line("unicode normalization failed: " + std::string(u_errorName(status)));
    return std::string(input);
  }
  return out;
}

}  // namespace

std::string to_nfc(std::string_view text) { return normalize(text, &icu::Normalizer2::getNFCInstance); }

std::string to_nfd(std::string_view text) { return normalize(text, &icu::Normalizer2::getNFDInstance); }

std::string to_nfkd(std::string_view text) { return normalize(text, &icu::Normalizer2::getNFKDInstance); }

bool is_nfc(std::string_view text) {
  if (is_ascii(text)) return true;
  // Conversion would replace the invalid bytes, so such text cannot equal its normalized form.
  if (!is_valid_utf8(text)) return false;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
  // Without a direct check the text is converted and compared. to_nfc returns valid text unchanged
  // when it fails, so the answer is then true.
  if (U_FAILURE(status)) return to_nfc(text) == text;
  const UBool normalized =
      normalizer->isNormalizedUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), status);
  return U_SUCCESS(status) ? static_cast<bool>(normalized) : to_nfc(text) == text;
}

}  // namespace vorin
