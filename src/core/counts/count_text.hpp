#pragma once
// The one counting rule of the program. A count is taken on the Markdown
// body as written: review marks resolved as if every suggestion were
// accepted, the Markdown reduced to the plain text a reader sees, then words
// and visible characters counted.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/counts/counts.hpp"

namespace vorin {

// Words and visible characters of a Markdown text. Never fails; any bytes are accepted.
Counts count_text(std::string_view text);

// The plain text that is counted: marks resolved, then the line and inline passes.
std::string count_plain_text(std::string_view text);

// The text with its review marks resolved (each replaced by the text it
// stands for when accepted, or rejected when `reject`) and HTML comments removed.
std::string critic_apply_for_count(std::string_view text, bool reject);

// Runs between white space, en dash, em dash and ellipsis that hold a letter
// or digit; every CJK ideograph or kana is a word of its own.
uint64_t count_words(std::string_view plain);

// Extended grapheme clusters that hold something other than white space and
// the internal marker characters U+FDD0..U+FDEF.
uint64_t count_graphemes(std::string_view plain);

}  // namespace vorin
