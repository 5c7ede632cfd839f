/*
 * Checks that next_nonempty_trimmed skips blank pieces and moves the caller's iterator past the
 * piece it returns, so repeated calls walk the range.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/text/next_nonempty_trimmed.hpp"

namespace vorin {
namespace {

TEST(NextNonemptyTrimmed, SkipsBlankPieces) {
  const std::vector<std::string> pieces = {"", "  ", " x ", "y"};
  auto it = pieces.begin();
  EXPECT_EQ(next_nonempty_trimmed(it, pieces.end()), "x");
  EXPECT_EQ(next_nonempty_trimmed(it, pieces.end()), "y");
  EXPECT_EQ(next_nonempty_trimmed(it, pieces.end()), std::nullopt);
  EXPECT_EQ(it, pieces.end());
}

TEST(NextNonemptyTrimmed, OverRangesOfChars) {
  auto chars = [](std::string_view s) { return std::vector<char>(s.begin(), s.end()); };
  // The same call must accept pieces that aren't strings. `\xC2\xA0` is a no-break space, two
  // bytes that are trimmed together as one character.
  const std::vector<std::vector<char>> pieces = {chars(""), chars(" \t"), chars("Title\xC2\xA0"), chars("Body")};
  auto it = pieces.begin();
  EXPECT_EQ(next_nonempty_trimmed(it, pieces.end()), "Title");
  EXPECT_EQ(next_nonempty_trimmed(it, pieces.end()), "Body");
  EXPECT_EQ(next_nonempty_trimmed(it, pieces.end()), std::nullopt);
}

}  // namespace
}  // namespace vorin
