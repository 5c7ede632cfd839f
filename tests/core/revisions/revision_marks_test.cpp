// Revision marks: annotations set aside, paragraphs found elsewhere in the
// manuscript not counted, the latest round winning, offsets in UTF-16.

#include <gtest/gtest.h>

#include <deque>

#include "core/revisions/revision_marks.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// Rounds built from baseline texts; the paragraph set holds the paragraphs of
// the document's baseline and of the other documents' baselines.
class Rounds {
 public:
  void add(std::uint32_t round, std::optional<std::string> baseline, std::vector<std::string> others = {}) {
    auto& texts = texts_.emplace_back();
    auto& set = sets_.emplace_back();
    if (baseline) texts.push_back(prepare_revision_text(*baseline));
    for (const std::string& other : others) texts.push_back(prepare_revision_text(other));
    for (const RevisionText& text : texts)
      for (std::size_t i = 0; i < text.paragraphs.size(); ++i) set.emplace(trim_white_space(revision_line_text(text, i)));
    inputs_.push_back(RevisionRoundInput{round, baseline ? &texts.front() : nullptr, &set});
  }
  std::vector<RevisionRoundInput> inputs() const { return inputs_; }

 private:
  std::deque<std::vector<RevisionText>> texts_;
  std::deque<ParagraphSet> sets_;
  std::vector<RevisionRoundInput> inputs_;
};

std::vector<RevisionMark> marks_of(std::string_view text, const Rounds& rounds) {
  return parse_revision_marks(text, rounds.inputs());
}

TEST(RevisionText, CutsAnnotationsAndFindsParagraphs) {
  const RevisionText prepared = prepare_revision_text("One {==two==}{>>note<<} three.\n\n  \nFour\r\nfive\r\n");
  EXPECT_EQ(prepared.text, "One two three.\n\n  \nFour\r\nfive\r\n");
  EXPECT_EQ(prepared.cuts, (std::vector<std::size_t>{4, 7, 7}));
  EXPECT_EQ(prepared.segments.front(), (OffsetPair{0, 0}));
  EXPECT_EQ(prepared.segments.back(), (OffsetPair{7, 23}));
  EXPECT_EQ(prepared.paragraphs, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 14}, {19, 29}}));
  // A final line break, with or without "\r", adds no paragraph.
  for (const char* text : {"a\nb", "a\nb\n", "a\nb\r\n"})
    EXPECT_EQ(revision_paragraphs(text), (std::vector<std::pair<std::size_t, std::size_t>>{{0, 3}})) << text;
  EXPECT_TRUE(revision_paragraphs(" \t\n\n").empty());
}

TEST(RevisionMarks, EdgeCases) {
  struct Case {
    const char* name;
    std::string baseline;
    std::string text;
    std::vector<std::string> others;
    std::vector<RevisionMark> marks;
  };
  const std::vector<Case> cases = {
      {"unchanged", "The cat sat.\n", "The cat sat.\n", {}, {}},
      {"a new comment", "The cat sat.\n", "The cat{>>fat?<<} sat.\n", {}, {}},
      {"new highlight delimiters", "The cat sat.\n", "The {==cat==} sat.\n", {}, {}},
      {"highlighted words that changed", "The cat sat.\n", "The {==cot==} sat.\n", {}, {{8, 9, 1}}},
      {"a comment inside a changed span", "111 here.\n", "AB{>>c<<}CD here.\n", {}, {{0, 2, 1}, {9, 11, 1}}},
      {"a new paragraph", "One.\n", "One.\n\nTwo.\n", {}, {{6, 10, 1}}},
      {"moved from another document", "One.\n", "One.\n\nMoved here.\n", {"Moved here.\n"}, {}},
      {"moved and changed", "One.\n\nThree.\n", "One.\n\nMoved there.\n\nThree.\n", {"Moved here.\n"}, {{6, 18, 1}}},
      {"a deleted paragraph", "One.\n\nTwo.\n", "One.\n", {}, {}},
      {"\\r\\n endings", "The cat sat.\r\n\r\nNext.\r\n", "The cat sat.\r\n\r\nNext one.\r\n", {}, {{20, 24, 1}}},
      {"an ending added", "The cat sat.", "The cat sat.\r\n", {}, {}},
      {"the same paragraph twice", "Same.\n", "Same.\n\nSame.\n", {}, {}},
  };
  for (const Case& c : cases) {
    Rounds rounds;
    rounds.add(1, c.baseline, c.others);
    EXPECT_EQ(marks_of(c.text, rounds), c.marks) << c.name;
  }
}

TEST(RevisionMarks, NoRoundsNoMarksAndNoBaselineMarksWhole) {
  EXPECT_TRUE(parse_revision_marks("Anything.\n", {}).empty());
  Rounds rounds;
  rounds.add(1, std::nullopt, {"Known.\n"});
  EXPECT_EQ(marks_of("Known.\n\nFresh.\n", rounds), (std::vector<RevisionMark>{{8, 14, 1}}));
}

TEST(RevisionMarks, TheLatestRoundLabelsASpan) {
  // Round 2 began with "A cat sat." and round 3 with "A cart sat."; since then "sat" became
  // "sits", its new letters marked one by one.
  Rounds rounds;
  rounds.add(3, "A cart sat.\n");
  rounds.add(2, "A cat sat.\n");
  EXPECT_EQ(marks_of("A cart sits.\n", rounds), (std::vector<RevisionMark>{{4, 5, 2}, {8, 9, 3}, {10, 11, 3}}));
}

TEST(RevisionMarks, OffsetsCountUtf16Units) {
  Rounds rounds;
  rounds.add(1, "\xF0\x9F\x98\x80 The cat sat.\n");
  EXPECT_EQ(marks_of("\xF0\x9F\x98\x80 The cart sat.\n", rounds), (std::vector<RevisionMark>{{9, 10, 1}}));
  // A change right after a character of several bytes does not split it.
  Rounds accents;
  accents.add(1, "caf\xC3\xA9 noir\n");
  EXPECT_EQ(marks_of("caf\xC3\xA8 noir\n", accents), (std::vector<RevisionMark>{{3, 4, 1}}));
}

}  // namespace
}  // namespace vorin
