#pragma once
// A scene's text as the assistant handles it: what a model may see of it
// (without review comments and HTML comments), and the editor's positions
// (UTF-16 code units of the stored body, marks included) as byte offsets.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorin {

using TextSpan = std::pair<std::size_t, std::size_t>;  // bytes [first, second)

// The spans a model never sees, in text order: every review comment, whole,
// and every HTML comment ("<!--" to the next "-->") in which no review mark
// begins. An opening "<!--" without a "-->" after it stays.
std::vector<TextSpan> comment_spans(std::string_view text);

// The bytes of `text` between `from` and `to` without the comment spans (a
// span crossing either end is cut only where it lies inside).
std::string strip_marks_range(std::string_view text, std::size_t from, std::size_t to);
std::string strip_marks(std::string_view text);

// The byte offset of the first character at which the UTF-16 count reaches
// `position`; the text's length at or past its end.
std::size_t utf16_to_byte_offset(std::string_view text, std::size_t position);

// The UTF-16 code units before `byte_offset` (clamped to the text; a
// character the offset falls inside counts whole).
std::size_t utf16_length(std::string_view text, std::size_t byte_offset);

}  // namespace vorin
