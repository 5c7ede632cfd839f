/*
 * Checks the conversion between UTF-8 byte offsets and UTF-16 units, both by single calls and by a
 * counter that remembers where it stopped. The shared sample text has 11 bytes and 6 units, with
 * characters of one to four bytes.
 */
#include "platform/unicode/utf16_offsets.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

// "a", "é" (2 bytes), "€" (3 bytes), "😀" (4 bytes, a surrogate pair), "b"
const std::string kText = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "b";

TEST(Utf16Offsets, BothDirections) {
  EXPECT_EQ(utf16_length(kText), 6u);
  EXPECT_EQ(utf16_length(""), 0u);
  EXPECT_EQ(utf16_length("\xFF\xFE"), 2u);  // each invalid byte one unit

  const struct {
    std::size_t byte;
    std::optional<std::size_t> unit;
  } bytes[] = {{0, 0}, {1, 1}, {2, std::nullopt}, {3, 2}, {6, 3}, {8, std::nullopt}, {10, 5}, {11, 6},
               {12, std::nullopt}};
  // An offset inside a character has no unit, so 2 (within é) and 8 (within the emoji) give
  // nothing. The end of the text, 11, is still valid and 12 is not.
  for (const auto& c : bytes) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(utf16_offset_of_byte(kText, c.byte), c.unit);
  }

  const struct {
    std::size_t unit;
    std::optional<std::size_t> byte;
  } units[] = {{0, 0}, {1, 1}, {2, 3}, {3, 6}, {4, std::nullopt}, {5, 10}, {6, 11}, {7, std::nullopt}};
  // Unit 4 is the second half of the surrogate pair and has no byte offset.
  for (const auto& c : units) {
    SCOPED_TRACE(c.unit);
    EXPECT_EQ(byte_offset_of_utf16(kText, c.unit), c.byte);
  }
}

// One counter asked in turn: forwards, inside characters, past the end, then
// back to earlier offsets.
TEST(Utf16Offsets, CounterWalksForwardAndStartsAgainForAnEarlierOffset) {
  using Rule = Utf16Counter::InsideCharacter;
  const struct {
    std::size_t byte;
    std::size_t whole;  // counts_whole
    std::size_t bytes;  // counts_bytes
  } steps[] = {{0, 0, 0}, {1, 1, 1},  {2, 2, 2},  {3, 2, 3}, {6, 3, 4}, {8, 5, 6},
               {10, 5, 8}, {11, 6, 9}, {12, 6, 9}, {2, 2, 2}, {7, 5, 5}, {4, 3, 3}};
  Utf16Counter whole(kText, Rule::counts_whole);
  Utf16Counter bytes(kText, Rule::counts_bytes);
  // The order of the steps matters, because a counter goes on from its last stop. With
  // counts_bytes, stopping at 2 counts one byte of é, and going on to 3 counts its other byte,
  // giving 3 units where an undisturbed walk counts 2.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.byte);
    EXPECT_EQ(whole.units_at(step.byte), step.whole);
    EXPECT_EQ(bytes.units_at(step.byte), step.bytes);
  }
  // \xC3 opens a two-byte character but no continuation byte follows, so it counts as one unit of
  // its own, like \xFF.
  Utf16Counter invalid("\xFF\xC3" "a", Rule::counts_whole);
  EXPECT_EQ(invalid.units_at(3), 3u);
}

}  // namespace
}  // namespace vorin
