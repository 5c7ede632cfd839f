#pragma once
// The word-character test of search and of the mention matcher: ASCII letters
// and digits (not the underscore), and above ASCII every character of the
// general categories Letter and Number. Combining marks are not word characters.

#include <cstddef>
#include <optional>
#include <string_view>

namespace vorin {

bool is_word_char(char32_t c);
// False for no character.
bool opt_char_is_word(std::optional<char32_t> c);

// The character that ends just before byte `end` of UTF-8 text (U+FFFD for a
// broken sequence); none at the start.
std::optional<char32_t> utf8_char_before(std::string_view text, std::size_t end);
// The character that starts at byte `start`; none at the end.
std::optional<char32_t> utf8_char_at(std::string_view text, std::size_t start);

// True when neither the character before `start` nor the one at `end` is a
// word character.
bool is_whole_word_match(std::string_view text, std::size_t start, std::size_t end);

}  // namespace vorin
