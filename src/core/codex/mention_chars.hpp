#pragma once
// The character classes of the mention matcher. ASCII characters are answered
// without the Unicode tables.

namespace vorin {

// A word character outside the scripts written without spaces (kana, CJK
// ideographs and their marks of repetition, half-width katakana): a name
// written in those matches inside a longer run, every other name needs a
// word boundary (Hangul included).
bool needs_word_boundary(char32_t c);
// An ASCII letter, or above ASCII a character of the Latin script.
bool is_latin_letter(char32_t c);
// A to Z, or above ASCII the general category Lu.
bool is_uppercase_char(char32_t c);

}  // namespace vorin
