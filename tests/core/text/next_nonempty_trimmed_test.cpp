#include <gtest/gtest.h>

#include <ranges>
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

TEST(NextNonemptyTrimmed, OverASplitView) {
  const std::string_view text = "\n \n\tTitle\xC2\xA0\nBody";
  auto lines = text | std::views::split('\n');
  auto it = lines.begin();
  EXPECT_EQ(next_nonempty_trimmed(it, lines.end()), "Title");
  EXPECT_EQ(next_nonempty_trimmed(it, lines.end()), "Body");
  EXPECT_EQ(next_nonempty_trimmed(it, lines.end()), std::nullopt);
}

}  // namespace
}  // namespace vorin
