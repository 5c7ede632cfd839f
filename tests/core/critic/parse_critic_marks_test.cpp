/*
 * Pins down where review marks are found in Markdown text and what becomes of them afterwards.
 * parse_critic_marks yields marks as byte offsets into the text it was given; critic_mark_span,
 * critic_pair_at and critic_resolve_text then work from those marks, so text and marks must stay
 * together unchanged. critic_strip_for_codex is checked on its own, from text to text. The cases
 * sit in tables, with one parameterized suite for each table.
 */
#include "core/critic/parse_critic_marks.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "core/critic/critic_resolve.hpp"

namespace vorin {
namespace {

// A mark as the test writes it: kind, the text of its content, and where
// the whole mark starts.
struct ExpectedMark {
  CriticKind kind;
  std::string content;
  std::size_t outer_start;
};

// The marks are listed in the order they appear in the text, because the test compares them by
// index. An empty list means the text must yield no mark at all.
struct MarkCase {
  const char* name;
  std::string text;
  std::vector<ExpectedMark> marks;
};

class ParseCriticMarksTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(ParseCriticMarksTest, FindsMarksWhereProseIs) {
  const MarkCase& c = GetParam();
  const std::vector<CriticMark> marks = parse_critic_marks(c.text);
  // This has to stop the test on a mismatch, since the loop uses one index for both lists.
  ASSERT_EQ(marks.size(), c.marks.size());
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const CriticMark& m = marks[i];
    EXPECT_EQ(m.kind, c.marks[i].kind) << i;
    EXPECT_EQ(m.outer_start, c.marks[i].outer_start) << i;
    // Opening and closing delimiters are three bytes each. In "{++new++}" the mark starts at 0,
    // its content runs from 3 up to 6, and outer_end is 9, one past the closing brace.
    EXPECT_EQ(m.content_start, m.outer_start + 3) << i;
    EXPECT_EQ(m.outer_end, m.content_end + 3) << i;
    EXPECT_EQ(c.text.substr(m.content_start, m.content_end - m.content_start), c.marks[i].content)
        << i;
  }
}

using K = CriticKind;

// Expected starts are byte offsets in the whole text, with Markdown syntax and line ends counted.
// In table_cell the two lines above take 10 bytes each and "| " takes 2, so the mark starts at 22.
// In crlf_paragraph the first mark covers 3 up to 10 and four bytes of line ends follow, which
// puts the second at 14. Code, HTML, link destinations and escaped braces yield no marks, while
// link text, headings, lists, quotes, footnotes and table cells do.
const MarkCase kCases[] = {
    {"none", "plain text { not a mark }", {}},
    {"insertion", "{++new++}", {{K::Insertion, "new", 0}}},
    {"all_kinds",
     "{++a++} {--b--} {~~c~>d~~} {==e==} {>>f<<}",
     {{K::Insertion, "a", 0},
      {K::Deletion, "b", 8},
      {K::Substitution, "c~>d", 16},
      {K::Highlight, "e", 27},
      {K::Comment, "f", 35}}},
    {"substitution_needs_separator", "{~~old~~}", {}},
    {"first_closer_ends_mark", "{++a{--b--}d++}", {{K::Insertion, "a{--b--}d", 0}}},
    {"no_closer", "{++a", {}},
    {"not_across_paragraphs", "{++a\n\nb++}", {}},
    {"across_lines_of_a_paragraph", "x {++a\nb++}", {{K::Insertion, "a\nb", 2}}},
    {"fenced_code", "```\n{++x++}\n```", {}},
    {"indented_code", "    {++x++}", {}},
    {"code_span", "`{++x++}` {++y++}", {{K::Insertion, "y", 10}}},
    {"html_block", "<div>\n{++x++}\n</div>", {}},
    {"html_comment_inline", "a <!-- {++x++} --> b", {}},
    {"html_tag_inline", "a <span title=\"{++x++}\"> b", {}},
    {"link_destination", "[x](y{++z++})", {}},
    {"link_text", "[a {++b++}](url)", {{K::Insertion, "b", 3}}},
    {"escaped", "\\{++x++}", {}},
    {"heading", "# Title {++x++}", {{K::Insertion, "x", 8}}},
    {"list_item", "- item {--x--}", {{K::Deletion, "x", 7}}},
    {"block_quote", "> quote {==x==}", {{K::Highlight, "x", 8}}},
    {"footnote_definition_unreferenced", "Text.\n\n[^n]: note {++x++}",
     {{K::Insertion, "x", 18}}},
    {"footnote_definition_referenced", "Text[^n].\n\n[^n]: note {++x++}",
     {{K::Insertion, "x", 22}}},
    {"table_cell", "| a | b |\n|---|---|\n| {++x++} | y |", {{K::Insertion, "x", 22}}},
    {"not_across_table_cells", "| a | b |\n|---|---|\n| {++x | y++} |", {}},
    {"bare_link_with_brace", "see http://example.com/{++x++} now", {}},
    {"bare_link_without_brace", "see http://example.com {++x++}", {{K::Insertion, "x", 23}}},
    {"footnote_reference_passed_over", "a[^1] {++x++}", {{K::Insertion, "x", 6}}},
    {"crlf_paragraph", "a\r\n{++x++}\r\n\r\n{--y--}", {{K::Insertion, "x", 3}, {K::Deletion, "y", 14}}},
    {"after_front_matter_like_break", "---\n{++x++}", {{K::Insertion, "x", 4}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ParseCriticMarksTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Offsets in "{~~old~>new~~}": the old text is 3 up to 6, the two-byte separator starts at 6, the
// new text is 8 up to 11, and the closing delimiter ends at 14. The flag of critic_mark_span picks
// the side: false gives the new text, true the old.
TEST(CriticMarkTest, SubstitutionSpansAndSeparator) {
  const auto marks = parse_critic_marks("{~~old~>new~~}");
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].separator, std::optional<std::size_t>(6));
  EXPECT_EQ(critic_mark_span(marks[0], false), (std::pair<std::size_t, std::size_t>{8, 11}));
  EXPECT_EQ(critic_mark_span(marks[0], true), (std::pair<std::size_t, std::size_t>{3, 6}));
  EXPECT_EQ(marks[0].outer_end, 14u);
}

// The index given to critic_pair_at is that of the comment, the second of the two marks. The
// highlight's own index gives false, and a single space between the marks is enough to break the
// pair.
TEST(CriticMarkTest, PairOfHighlightAndComment) {
  const auto joined = parse_critic_marks("{==hi==}{>>note<<}");
  ASSERT_EQ(joined.size(), 2u);
  EXPECT_TRUE(critic_pair_at(joined, 1));
  EXPECT_FALSE(critic_pair_at(joined, 0));
  const auto apart = parse_critic_marks("{==hi==} {>>note<<}");
  ASSERT_EQ(apart.size(), 2u);
  EXPECT_FALSE(critic_pair_at(apart, 1));
}

struct ResolveCase {
  const char* name;
  std::string text;
  std::string accepted;
};

class CriticResolveTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(CriticResolveTest, ResolvesMarksAndComments) {
  const ResolveCase& c = GetParam();
  const auto marks = parse_critic_marks(c.text);
  // critic_resolve_text calls back for a mark and takes whatever is appended to the output as its
  // replacement. Appending nothing therefore removes the mark, which is how an accepted deletion
  // disappears.
  const std::string out =
      critic_resolve_text(c.text, marks, [&](std::size_t, const CriticMark& m, std::string& o) {
        const auto [from, to] = critic_mark_span(m, false);
        o.append(c.text.substr(from, to - from));
      });
  EXPECT_EQ(out, c.accepted);
}

// HTML comments are dropped along with resolving the marks, but the spaces around them stay, hence
// the two spaces in "a  b". An opener without a closer is ordinary text. So is an opener inside a
// code span: the later "-->" then closes nothing, and the insertion before it is still resolved.
const ResolveCase kResolveCases[] = {
    {"comment_removed", "a <!-- x --> b", "a  b"},
    {"unclosed_comment_stays", "a <!-- b", "a <!-- b"},
    {"mark_inside_comment_span", "`<!--` {++x++} -->", "`<!--` x -->"},
    {"marks_and_comment", "{++a++}<!--c-->{--b--}", "a"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CriticResolveTest, ::testing::ValuesIn(kResolveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty optional means there was nothing to blank, which is a different answer from a text that
// came back blanked.
struct StripCase {
  const char* name;
  std::string text;
  std::optional<std::string> blanked;
};

class CriticStripTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(CriticStripTest, BlanksWhatAReaderWouldNotSee) {
  const StripCase& c = GetParam();
  EXPECT_EQ(critic_strip_for_codex(c.text), c.blanked);
}

const StripCase kStripCases[] = {
    {"nothing_to_blank", "plain {++x++}", std::nullopt},
    {"deletion_two_byte_char", "a{--b\u00e9--}c", "a{--  --}c"},
    {"emoji_in_comment", "{>>\U0001F600<<}", "{>>  <<}"},
    {"line_breaks_stay", "{--a\nb--}", "{-- \n --}"},
    {"substitution_old_text", "{~~old~>new~~}", "{~~   ~>new~~}"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CriticStripTest, ::testing::ValuesIn(kStripCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorin
