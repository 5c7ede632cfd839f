/*
 * Works out a character's conjunct class from ICU properties: linkers and consonants are tested
 * first, and what is neither is classed by its grapheme break value.
 */
#include "platform/unicode/indic_conjunct.hpp"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <array>

namespace vorin {

namespace {

// The scripts whose conjuncts join across a virama (the one piece of the
// definition that ICU cannot give).
constexpr std::array<UScriptCode, 6> kConjunctScripts{
    USCRIPT_BENGALI, USCRIPT_DEVANAGARI, USCRIPT_GUJARATI,
    USCRIPT_MALAYALAM, USCRIPT_ORIYA, USCRIPT_TELUGU};

bool in_conjunct_script(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
  if (U_FAILURE(status)) return false;
  for (const UScriptCode s : kConjunctScripts) {
    if (s == script) return true;
  }
  return false;
}

}  // namespace

IndicConjunctBreak indic_conjunct_break(char32_t c) {
  const auto cp = static_cast<UChar32>(c);
  // Spans the blocks from Devanagari to Malayalam, which hold the six scripts' viramas and
  // consonants; other characters skip the script tests.
  if (c >= 0x0900 && c <= 0x0D7F) {
    const int category = u_getIntPropertyValue(cp, UCHAR_INDIC_SYLLABIC_CATEGORY);
    if (category == U_INSC_VIRAMA && in_conjunct_script(c)) return IndicConjunctBreak::Linker;
    if (category == U_INSC_CONSONANT && in_conjunct_script(c)) {
      return IndicConjunctBreak::Consonant;
    }
  }
  // Viramas of scripts outside the list arrive here as well: the Tamil one, U+0BCD, is Extend and
  // not Linker, so it joins no conjunct.
  const int gcb = u_getIntPropertyValue(cp, UCHAR_GRAPHEME_CLUSTER_BREAK);
  if (gcb == U_GCB_EXTEND || gcb == U_GCB_ZWJ) return IndicConjunctBreak::Extend;
  return IndicConjunctBreak::None;
}

}  // namespace vorin
