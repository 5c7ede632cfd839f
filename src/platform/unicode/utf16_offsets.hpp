#pragma once
// Converting between byte offsets in UTF-8 text and offsets in UTF-16 code
// units, the unit the front end counts in. A byte that is not part of valid
// UTF-8 counts as one unit (it reads as U+FFFD there).

#include <cstddef>
#include <optional>
#include <string_view>

namespace vorin {

// The length of the text in UTF-16 code units.
std::size_t utf16_length(std::string_view text);

// The UTF-16 offset of a byte offset; none when the byte offset is past the
// end or falls inside a character.
std::optional<std::size_t> utf16_offset_of_byte(std::string_view text, std::size_t byte_offset);

// The byte offset of a UTF-16 offset; none when it is past the end or falls
// between the two halves of a surrogate pair.
std::optional<std::size_t> byte_offset_of_utf16(std::string_view text, std::size_t utf16_offset);

}  // namespace vorin
