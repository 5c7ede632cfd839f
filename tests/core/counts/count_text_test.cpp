#include "core/counts/count_text.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

struct CountCase {
  const char* name;
  std::string text;
  uint64_t words;
  uint64_t chars;
};

class CountTextTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountTextTest, CountsWordsAndVisibleCharacters) {
  const CountCase& c = GetParam();
  const Counts counts = count_text(c.text);
  EXPECT_EQ(counts.words, c.words) << "plain text: [" << count_plain_text(c.text) << "]";
  EXPECT_EQ(counts.chars, c.chars) << "plain text: [" << count_plain_text(c.text) << "]";
}

const CountCase kCases[] = {
    {"empty", "", 0, 0},
    {"white_space_only", " \t\n  \r\n", 0, 0},
    {"hello_world", "Hello, world", 2, 11},
    {"hyphenated", "well-known", 1, 10},
    {"em_dash_separates", "yes\u2014no", 2, 6},
    {"ellipsis_separates", "wait\u2026then", 2, 9},
    {"punctuation_only", "\u2014 ... \u2014", 0, 5},
    {"apostrophe", "don't", 1, 5},
    {"cjk_each_a_word", "\u65e5\u672c\u8a9e\u6587\u5b57", 5, 5},
    {"latin_then_ideographs", "abc\u65e5\u672c", 3, 5},
    {"combining_mark", "e\u0301", 1, 1},
    {"family_emoji", "\U0001F468\u200D\U0001F469\u200D\U0001F467", 0, 1},
    {"noncharacter", "\uFDD0", 0, 0},
    {"no_break_space_not_counted", "a\u00A0b", 2, 2},
    {"devanagari_conjunct", "\u0915\u094D\u0937", 1, 1},
    {"devanagari_two_clusters", "\u0915\u093E\u0915", 1, 2},
    {"flag", "\U0001F1EB\U0001F1F7", 0, 1},
    {"hangul", "\u1100\u1161\u11A8 x", 2, 2},
    {"bold_and_italic", "**bold** and _it_", 3, 9},
    {"snake_case", "snake_case", 1, 10},
    {"lone_asterisk", "a * b", 2, 3},
    {"strike", "~~gone~~", 1, 4},
    {"three_tildes_stay", "a~~~b", 1, 5},
    {"link", "[text](page.md)", 1, 4},
    {"reference_link", "[text][ref]", 1, 4},
    {"image", "![alt](pic.png)", 0, 0},
    {"footnote_reference", "see[^1]", 1, 3},
    {"shortcut_brackets_stay", "[just brackets]", 2, 14},
    {"code_span_then_lone_backtick", "`a`b`", 1, 3},
    {"double_backtick_span", "``x`y``", 1, 3},
    {"atx_closing_run", "# Title ##", 1, 5},
    {"hash_tag", "#tag", 1, 4},
    {"seven_hashes", "####### word", 1, 11},
    {"csharp", "# C#", 1, 2},
    {"task_item", "- [ ] buy milk", 2, 7},
    {"ordered_paren", "1) first", 1, 5},
    {"ten_digit_number", "1234567890. word", 2, 15},
    {"setext_equals", "Title\n===", 1, 5},
    {"setext_dashes", "Title\n--", 1, 5},
    {"thematic_break", "a\n\n---\nb", 2, 2},
    {"reference_definition", "[id]: page.md", 0, 0},
    {"footnote_definition", "[^n]: The note.", 2, 8},
    {"fenced_block", "```\ncode here\n```", 2, 8},
    {"four_backticks_close_three", "```\na\n````\nb", 2, 2},
    {"info_line_never_closes", "```\na\n```js\nb", 3, 7},
    {"unclosed_fence", "```\na\nb", 2, 2},
    {"tag_rule", "a<b and c>d", 1, 2},
    {"lone_less_than", "a < b", 2, 3},
    {"insert_and_delete", "{++new++}{--old--}", 1, 3},
    {"substitution", "{~~old~>new~~}", 1, 3},
    {"highlight_and_comment", "{==hi==}{>>note<<}", 1, 2},
    {"substitution_without_separator", "{~~old~~}", 1, 5},
    {"html_comment", "a <!-- hidden words --> b", 2, 2},
    {"unclosed_comment", "<!-- a", 1, 5},
    {"escaped_emphasis", "\\*not emphasis\\*", 2, 13},
    {"trailing_backslash", "word\\", 1, 4},
    {"block_quote", "> quoted text", 2, 10},
    {"nested_quote_list", "> - item", 1, 4},
    {"crlf_lines", "one\r\ntwo\r\n", 2, 6},
    {"invalid_utf8", std::string("a\xff b"), 2, 3},
};

INSTANTIATE_TEST_SUITE_P(Cases, CountTextTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CountTextTest, RejectingKeepsOldText) {
  EXPECT_EQ(critic_apply_for_count("a {~~old~>new~~} {++x++}{--y--}", true), "a old y");
  EXPECT_EQ(critic_apply_for_count("a {~~old~>new~~} {++x++}{--y--}", false), "a new x");
}

}  // namespace
}  // namespace vorin
