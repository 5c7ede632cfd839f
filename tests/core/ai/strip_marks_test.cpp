// What a model is never sent of a scene: review comments and HTML comments.

#include "core/ai/strip_marks.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

TEST(StripMarks, Cases) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A{>>note<<}B<!-- x -->C", "ABC"},
      {"A{++new++}B{--old--}C{~~a~>b~~}D{==hi==}E", "A{++new++}B{--old--}C{~~a~>b~~}D{==hi==}E"},
      {"A<!-- {++x++} -->B", "A<!-- {++x++} -->B"},  // a mark begins inside: the HTML comment stays
      {"A<!-- never closed", "A<!-- never closed"},
      {"{==hi==}{>>@ai: a note<<} end", "{==hi==} end"},
      {"a<!--1--><!--2-->b", "ab"},
  };
  for (const auto& [text, sent] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(strip_marks(text), sent);
  }
}

TEST(StripMarks, RangeCutsOnlyWhatLiesInside) {
  const std::string text = "one{>>note<<}two";
  EXPECT_EQ(strip_marks_range(text, 6, text.size()), "two");  // begins inside the comment
  EXPECT_EQ(strip_marks_range(text, 0, 6), "one");
  EXPECT_EQ(strip_marks_range(text, 1, 100), "netwo");
}

}  // namespace
}  // namespace vorin
