#pragma once
// Unicode character properties.

#include <string>
#include <vector>

namespace vorin {

// The White_Space property (tab, line feed, space, U+00A0, U+2028, ...).
bool is_white_space(char32_t c);
// The Alphabetic property.
bool is_alphabetic(char32_t c);
// The number categories Nd, Nl and No.
bool is_numeric(char32_t c);
// Alphabetic or numeric.
bool is_alphanumeric(char32_t c);
// The general category Cf: invisible format characters (U+00AD, U+200B to
// U+200F, U+2060, U+FEFF, the tag characters, ...).
bool is_format_char(char32_t c);
// The mark categories Mn, Mc and Me (combining accents and the like).
bool is_combining_mark(char32_t c);
// The Extended_Pictographic property (emoji and the like).
bool is_extended_pictographic(char32_t c);
// The general categories: any Letter (L*) or Number (N*).
bool is_letter_or_number_category(char32_t c);
// The general category Lu.
bool is_uppercase_letter_category(char32_t c);
// The Script property is Latin (UAX #24).
bool is_latin_script(char32_t c);
// The long name of the Script property, words apart ("Latin", "Han",
// "Hiragana", "Old Hungarian"; "Common" for punctuation and symbols).
std::string script_name(char32_t c);
// The long names of the scripts a character is used with (its Script_Extensions,
// "、" with Han, Hiragana, Katakana and others); only its own script for most.
std::vector<std::string> script_extension_names(char32_t c);
// The Script property is Common or Inherited: punctuation, symbols and marks
// shared by many scripts.
bool is_shared_script(char32_t c);

}  // namespace vorin
