#pragma once
// Unicode character properties.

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
// The mark categories Mn, Mc and Me: accents and other combining marks.
bool is_combining_mark(char32_t c);
// The Extended_Pictographic property (emoji and the like).
bool is_extended_pictographic(char32_t c);

}  // namespace vorin
