// What a model sees of a scene, the editor's UTF-16 positions as byte offsets,
// and the folded search that finds a passage despite spacing and composition.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ai/ai_scene_text.hpp"
#include "core/ai/folded_text.hpp"

namespace vorin {
namespace {

TEST(StripMarks, CommentsGoOtherMarksStay) {
  struct Case {
    std::string text;
    std::string sent;
  };
  const std::vector<Case> cases = {
      {"A{>>note<<}B<!-- x -->C", "ABC"},
      {"A{++new++}B", "A{++new++}B"},
      {"A {~~b~>c~~} {==d==}{>>why<<} e", "A {~~b~>c~~} {==d==} e"},
      // An HTML comment in which a mark begins is kept whole; inside one paragraph the
      // comment is HTML, and what it holds no mark.
      {"A<!-- x\n\n{++y++} -->B", "A<!-- x\n\n{++y++} -->B"},
      {"A<!-- {++x++} -->B", "AB"},
      // An opening without a close stays.
      {"A<!-- open B", "A<!-- open B"},
      {"A<!--x-->B<!-- y", "AB<!-- y"},
      {"a<!--1--><!--2-->b", "ab"},
      {"{==hi==}{>>@ai: a note<<} end", "{==hi==} end"},
  };
  for (const Case& c : cases) EXPECT_EQ(strip_marks(c.text), c.sent) << c.text;
}

TEST(StripMarks, ARangeCutsOnlyThePartOfACommentInsideIt) {
  const std::string text = "One{>>note<<}Two";
  // From inside the comment ("te<<}" left of it) to the end.
  EXPECT_EQ(strip_marks_range(text, 8, text.size()), "Two");
  EXPECT_EQ(strip_marks_range(text, 0, 6), "One");
  EXPECT_EQ(strip_marks_range(text, 1, 2), "n");
  EXPECT_EQ(comment_spans(text), (std::vector<TextSpan>{{3, 13}}));
}

TEST(Utf16Positions, AstralCharactersCountTwo) {
  const std::string text = "\xF0\x9F\x98\x80" "ab";  // U+1F600, a, b
  EXPECT_EQ(utf16_length(text, 4), 2u);
  EXPECT_EQ(utf16_length(text, 5), 3u);
  EXPECT_EQ(utf16_length(text, 99), 4u);
  EXPECT_EQ(utf16_length(text, 2), 2u);  // inside the character: it counts whole
  EXPECT_EQ(utf16_to_byte_offset(text, 0), 0u);
  EXPECT_EQ(utf16_to_byte_offset(text, 1), 4u);
  EXPECT_EQ(utf16_to_byte_offset(text, 2), 4u);
  EXPECT_EQ(utf16_to_byte_offset(text, 3), 5u);
  EXPECT_EQ(utf16_to_byte_offset(text, 40), text.size());
  EXPECT_EQ(utf16_to_byte_offset("\xC3\xA9x", 1), 2u);
}

std::vector<std::string> found(const std::string& text, const std::string& wanted) {
  std::vector<std::string> spans;
  for (const auto& [start, end] : find_folded(fold_text(text), fold_needle(wanted))) {
    spans.push_back(text.substr(start, end - start));
  }
  return spans;
}

TEST(FoldedSearch, SpacingAndCompositionDoNotMatter) {
  struct Case {
    std::string text;
    std::string wanted;
    std::vector<std::string> spans;
  };
  const std::string decomposed = "cafe\xCC\x81";  // e + U+0301
  const std::string composed = "caf\xC3\xA9";
  const std::vector<Case> cases = {
      {"x a b y a\nb", "a  b", {"a b", "a\nb"}},
      {"le " + decomposed + " noir", composed, {decomposed}},
      {"le " + composed + " noir", " " + decomposed + "\t", {composed}},
      // A match must end on a whole unit: "cafe" is not the start of a decomposed "café".
      {"le " + decomposed, "cafe", {}},
      // Overlapping occurrences are all found.
      {"aaa", "aa", {"aa", "aa"}},
      {"word", "   ", {}},
      {"Hangul \xE1\x84\x80\xE1\x85\xA1 x", "\xEA\xB0\x80", {"\xE1\x84\x80\xE1\x85\xA1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(found(c.text, c.wanted), c.spans) << c.text << " / " << c.wanted;
}

}  // namespace
}  // namespace vorin
