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

// UTF-16 offsets of byte offsets asked in ascending order, walking the text
// once; an earlier offset starts the count again from the beginning, an offset
// past the end counts the whole text. How a byte offset inside a character
// counts is the counter's rule.
class Utf16Counter {
 public:
  enum class InsideCharacter {
    counts_whole,  // the character counts as if the offset followed it
    counts_bytes,  // the text counts as cut there: each byte before the offset is one unit
  };

  Utf16Counter(std::string_view text, InsideCharacter rule) : text_(text), rule_(rule) {}

  std::size_t units_at(std::size_t byte_offset);

 private:
  std::string_view text_;
  InsideCharacter rule_;
  std::size_t byte_ = 0;
  std::size_t units_ = 0;
};

}  // namespace vorin
