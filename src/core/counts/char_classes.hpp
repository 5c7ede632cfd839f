#pragma once
// The character classes of counting.

namespace vorin {

// Unicode White_Space.
bool is_count_white_space(char32_t c);
// Unicode Alphabetic, or numeric of category Nd, Nl or No.
bool is_count_alphanumeric(char32_t c);
// CJK ideographs and kana, each of which is a word by itself.
bool is_count_cjk(char32_t c);
// White space, en dash, em dash and horizontal ellipsis: what separates words.
bool is_word_separator(char32_t c);

}  // namespace vorin
