/*
 * Checks how first_difference words the first line where a committed and a generated text part,
 * and that equal texts give no message.
 */
#include "file_difference.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorin {
namespace {

TEST(FirstDifference, TellsTheFirstLineThatDiffers) {
  struct Case {
    std::string committed;
    std::string generated;
    std::optional<std::string> difference;
  };
  // Lines count from 1. A text that has run out shows as end of file; where only the last newline
  // differs, the two lines look alike, so the message names the missing newline.
  const std::vector<Case> cases = {
      {"a\nb\n", "a\nb\n", std::nullopt},
      {"", "", std::nullopt},
      {"a\nb\nc\n", "a\nB\nc\n", "line 2: committed `b`, generated `B`"},
      {"a\n", "a\nb\n", "line 2: committed (end of file), generated `b`"},
      {"a\nb\n", "a\n", "line 2: committed `b`, generated (end of file)"},
      {"a\nb", "a\nb\n", "line 2: committed `b` (no final newline), generated `b`"},
      {"", "x\n", "line 1: committed (end of file), generated `x`"},
  };
  for (const Case& c : cases) EXPECT_EQ(first_difference(c.committed, c.generated), c.difference) << c.committed;
}

}  // namespace
}  // namespace vorin
