/*
 * Runs a table of texts through the collapsing of white space twice: once with the default rule,
 * which keeps invalid bytes, and once with the rule that puts U+FFFD in their place and also
 * reports where the characters of the result start.
 */
#include "platform/unicode/collapse_white_space.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

TEST(CollapseWhiteSpace, RunsBecomeOneSpaceAndEndsAreTrimmed) {
  const struct {
    std::string text;
    std::string kept;      // InvalidUtf8::kept
    std::string replaced;  // InvalidUtf8::replaced
    std::vector<std::size_t> starts;
  } cases[] = {
      {"", "", "", {}},
      {" \t\r\n", "", "", {}},
      {"a", "a", "a", {0}},
      {"  a  b  ", "a b", "a b", {0, 1, 2}},
      {"a\u2003\u00A0\u3000b", "a b", "a b", {0, 1, 2}},
      {"line one\r\n\r\nline two", "line one line two", "line one line two",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {"\u00E9 \u20AC", "\u00E9 \u20AC", "\u00E9 \u20AC", {0, 2, 3}},
      {"\xFF x", "\xFF x", "\xEF\xBF\xBD x", {0, 3, 4}},
      {"a\xC3 b", "a\xC3 b", "a\xEF\xBF\xBD b", {0, 1, 4, 5}},
      {"\u200Ba", "\u200Ba", "\u200Ba", {0, 3}},  // a zero-width space is not white space
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(collapse_white_space(c.text), c.kept);
    std::vector<std::size_t> starts;
    // The starts are byte offsets into the returned text, not into the input: "a\xC3 b" gives 0,
    // 1, 4, 5, because the replacement character takes three bytes.
    EXPECT_EQ(collapse_white_space(c.text, InvalidUtf8::replaced, &starts), c.replaced);
    EXPECT_EQ(starts, c.starts);
  }
}

}  // namespace
}  // namespace vorin
