/*
 * Answers questions about single code points from ICU's property tables. Several predicates settle
 * low code points with plain comparisons first, so common text avoids a lookup. The script
 * functions read the Script property, and the two that return names share one helper for the
 * spelling.
 */
#include "platform/unicode/char_properties.hpp"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace vorin {

bool is_white_space(char32_t c) {
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

bool is_alphabetic(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool is_numeric(char32_t c) {
  if (c < 0x80) return c >= '0' && c <= '9';
  const auto type = u_charType(static_cast<UChar32>(c));
  // Takes in letter-like and other numbers besides decimal digits, so Ⅷ (Nl) and ½ (No) count.
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool is_alphanumeric(char32_t c) { return is_alphabetic(c) || is_numeric(c); }

bool is_format_char(char32_t c) {
  // U+00AD, the soft hyphen, is the lowest character of category Cf.
  if (c < 0xAD) return false;
  return u_charType(static_cast<UChar32>(c)) == U_FORMAT_CHAR;
}

bool is_combining_mark(char32_t c) {
  // The combining marks begin at U+0300.
  if (c < 0x300) return false;
  const auto type = u_charType(static_cast<UChar32>(c));
  return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK || type == U_ENCLOSING_MARK;
}

bool is_extended_pictographic(char32_t c) {
  if (c < 0xA9) return false;
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EXTENDED_PICTOGRAPHIC);
}

bool is_letter_or_number_category(char32_t c) {
  // The macro turns the category into a single bit, so one test covers all letter and number
  // categories.
  const auto mask = U_GET_GC_MASK(static_cast<UChar32>(c));
  return (mask & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

bool is_uppercase_letter_category(char32_t c) {
  return u_charType(static_cast<UChar32>(c)) == U_UPPERCASE_LETTER;
}

bool is_latin_script(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
  return U_SUCCESS(status) && script == USCRIPT_LATIN;
}

namespace {

std::string long_name(UScriptCode script) {
  const char* name = uscript_getName(script);
  std::string out = name != nullptr ? name : "Unknown";
  // ICU joins the words of a name with underscores: "Old_Hungarian" becomes "Old Hungarian".
  for (char& ch : out)
    if (ch == '_') ch = ' ';
  return out;
}

}  // namespace

std::string script_name(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
  return long_name(U_SUCCESS(status) ? script : USCRIPT_UNKNOWN);
}

std::vector<std::string> script_extension_names(char32_t c) {
  UScriptCode scripts[32];
  UErrorCode status = U_ZERO_ERROR;
  const int count = uscript_getScriptExtensions(static_cast<UChar32>(c), scripts, 32, &status);
  std::vector<std::string> out;
  // Also taken when the scripts do not fit the 32 slots, since ICU then reports an overflow; the
  // character's own script stands in.
  if (U_FAILURE(status)) return {script_name(c)};
  for (int i = 0; i < count; ++i) out.push_back(long_name(scripts[i]));
  return out;
}

bool is_shared_script(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
  return U_SUCCESS(status) && (script == USCRIPT_COMMON || script == USCRIPT_INHERITED);
}

}  // namespace vorin
