/*
 * Walks UTF-8 text one character at a time, adding up bytes and UTF-16 units side by side. All the
 * conversions share the same step, so they agree on how invalid bytes count.
 */
#include "platform/unicode/utf16_offsets.hpp"

#include <algorithm>

#include "base/utf8.hpp"

namespace vorin {
namespace {

// Bytes and UTF-16 units of the character at `pos`.
struct Step {
  std::size_t bytes;
  std::size_t units;
};

Step step_at(std::string_view text, std::size_t pos) {
  if (static_cast<unsigned char>(text[pos]) < 0x80) return {1, 1};
  char32_t c;
  const std::size_t n = decode_utf8(text, pos, c);
  if (n == 0) return {1, 1};
  // Characters from U+10000 up need a surrogate pair: 😀 is four bytes and two units.
  return {n, c >= 0x10000 ? 2u : 1u};
}

}  // namespace

std::size_t utf16_length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const Step s = step_at(text, pos);
    pos += s.bytes;
    units += s.units;
  }
  return units;
}

std::optional<std::size_t> utf16_offset_of_byte(std::string_view text, std::size_t byte_offset) {
  if (byte_offset > text.size()) return std::nullopt;
  std::size_t units = 0;
  std::size_t pos = 0;
  while (pos < byte_offset) {
    const Step s = step_at(text, pos);
    pos += s.bytes;
    units += s.units;
  }
  // The walk has overshot if the offset lies inside a character: offset 1 in "é" moves `pos` from
  // 0 to 2.
  if (pos != byte_offset) return std::nullopt;
  return units;
}

std::optional<std::size_t> byte_offset_of_utf16(std::string_view text, std::size_t utf16_offset) {
  std::size_t units = 0;
  std::size_t pos = 0;
  while (units < utf16_offset && pos < text.size()) {
    const Step s = step_at(text, pos);
    pos += s.bytes;
    units += s.units;
  }
  // Differs when the text ran out first or the offset splits a pair: offset 1 in "😀" takes `units`
  // from 0 to 2.
  if (units != utf16_offset) return std::nullopt;
  return pos;
}

std::size_t Utf16Counter::units_at(std::size_t byte_offset) {
  const std::size_t offset = std::min(byte_offset, text_.size());
  if (offset < byte_) byte_ = units_ = 0;
  while (byte_ < offset) {
    const Step s = step_at(text_, byte_);
    // Cutting "é" at offset 1 counts one unit here. Under counts_whole the step is taken in full,
    // leaving byte_ beyond the offset.
    if (byte_ + s.bytes > offset && rule_ == InsideCharacter::counts_bytes) {
      units_ += offset - byte_;
      byte_ = offset;
      break;
    }
    byte_ += s.bytes;
    units_ += s.units;
  }
  return units_;
}

}  // namespace vorin
