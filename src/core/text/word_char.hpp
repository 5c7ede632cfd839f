#pragma once
// The word-character test of search and of the mention matcher: ASCII letters
// and digits (not the underscore), and above ASCII every character of the
// general categories Letter and Number. Combining marks are not word characters.

namespace vorin {

bool is_word_char(char32_t c);

}  // namespace vorin
