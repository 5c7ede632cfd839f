/*
 * Tests merging freshly written YAML into text the user may have edited, together with the line
 * helpers that come with it. merge cuts both texts into lines, runs yaml_merge_mapping with the
 * calendar keys and rules, and joins the result. Keys the program manages follow the new text; the
 * user's own keys, comments and spacing stay. The later tests take the helpers by themselves:
 * finding a top key, finding a trailing comment, extending a flow item and splitting into blocks.
 */
#include "core/yaml_edit/yaml_merge.hpp"

#include <gtest/gtest.h>

#include "core/yaml_edit/yaml_blocks.hpp"
#include "core/yaml_edit/yaml_top_key.hpp"
#include "core/yaml_edit/yaml_trailing_comment.hpp"

namespace vorin {
namespace {

const std::vector<std::string> kCalendarKeys = {"system", "anchor", "custom"};
// custom is merged child by child instead of being replaced whole, and months goes one level
// further: only name and days follow the new text there, so a month's color or x survives.
const std::vector<MergeRule> kCalendarSpecs = {
    {"custom",
     {"name", "epoch", "hours_per_day", "months", "eras", "leap", "weekdays"},
     {{"months", {"name", "days"}, {}, true}},
     false}};

// An empty result means the merge was refused, so it is passed on and not turned into empty text.
std::optional<std::string> merge(const std::string& old_text, const std::string& new_text, std::string_view eol = "\n") {
  auto out = yaml_merge_mapping(cut_yaml_lines(old_text), cut_yaml_lines(new_text), kCalendarKeys, kCalendarSpecs, eol);
  if (!out) return std::nullopt;
  return join_yaml_lines(*out);
}

struct MergeCase {
  // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  std::string old_text, new_text;
  std::optional<std::string> expected;
};

class MergeMapping : public testing::TestWithParam<MergeCase> {};

TEST_P(MergeMapping, KeepsTheUsersText) {
  EXPECT_EQ(merge(GetParam().old_text, GetParam().new_text), GetParam().expected);
}

// A key missing from the new text goes only if it is managed: anchor is removed with the comment
// above it, mine stays. Months are paired by name, or by position once renamed: A becomes B and
// keeps its x. Frost takes 31 days but keeps the file's deeper indent, and in flow form its color
// is added back in quotes.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeMapping,
    testing::Values(
        MergeCase{"unchanged", "# cal\nsystem:   gregorian  # mine\nmood: calm\n\n", "system: gregorian\n",
                  "# cal\nsystem:   gregorian  # mine\nmood: calm\n\n"},
        MergeCase{"changed_value_keeps_comment", "system: gregorian  # mine\n", "system: custom\n",
                  "system: custom  # mine\n"},
        MergeCase{"managed_key_removed", "system: g\n# about anchor\nanchor: 1\nmine: 2\n", "system: g\n",
                  "system: g\nmine: 2\n"},
        MergeCase{"new_key_appended", "system: g\n# end\n", "system: g\nanchor: 5\n", "system: g\nanchor: 5\n# end\n"},
        MergeCase{"month_user_key_kept",
                  "custom:\n  name: C\n  months:\n    - name: Frost\n      days: 30\n      color: blue\n",
                  "custom:\n  name: C\n  months:\n  - name: Frost\n    days: 31\n",
                  "custom:\n  name: C\n  months:\n    - name: Frost\n      days: 31\n      color: blue\n"},
        MergeCase{"flow_month_extended", "custom:\n  name: C\n  months:\n    - {name: Frost, days: 30, color: blue}  # cold\n",
                  "custom:\n  name: C\n  months:\n  - { name: Frost, days: 31 }\n",
                  "custom:\n  name: C\n  months:\n    - { name: Frost, days: 31, color: \"blue\" }  # cold\n"},
        MergeCase{"renamed_month_by_position", "custom:\n  months:\n    - name: A\n      days: 1\n      x: 1\n",
                  "custom:\n  months:\n  - name: B\n    days: 1\n",
                  "custom:\n  months:\n    - name: B\n      days: 1\n      x: 1\n"},
        MergeCase{"flow_custom_replaced", "custom: {name: C}\n", "custom:\n  name: D\n", "custom:\n  name: D\n"},
        MergeCase{"unsplittable", "- a\n", "system: g\n", std::nullopt},
        MergeCase{"key_with_brace", "{a: 1}\n", "system: g\n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MergeMapping, UnchangedLinesTakeTheCallersLineEnd) {
  // The old mine line ends in a bare line feed and comes out with CRLF, although its content is
  // unchanged.
  EXPECT_EQ(merge("system: g\r\nmine: 1\n", "system: g\n", "\r\n"), "system: g\r\nmine: 1\r\n");
}

TEST(ExtendFlowItem, RefusesKeysThatCannotStandUnquoted) {
  // The key a:b makes the whole call refuse; it is not quoted. A value, by contrast, goes in as
  // finished YAML text, so [1,2] below stays a list.
  EXPECT_EQ(yaml_extend_flow_item("- { name: A }", 2, {{"a:b", "1"}}, "", "\n"), std::nullopt);
  EXPECT_EQ(yaml_extend_flow_item("- { name: A }", 2, {{"k", "[1,2]"}}, "", "\n"), "  - { name: A, k: [1,2] }\n");
}

TEST(YamlLines, TopKeysAndTrailingComments) {
  YamlLines lines = cut_yaml_lines("a: 1\nab: 2\na:\n  x\n");
  EXPECT_EQ(yaml_top_key_line(lines, "ab").found, TopKeyLine::Found::One);
  EXPECT_EQ(yaml_top_key_line(lines, "a").found, TopKeyLine::Found::Several);
  // The end is one past the last line of the block: the second a stands at index 2 and its
  // indented x at 3, which gives 4.
  EXPECT_EQ(yaml_top_block_end(lines, 2), 4u);
  EXPECT_TRUE(is_top_key_line("targets:\t{}", "targets"));
  EXPECT_TRUE(is_top_key_line("targets:", "targets"));
  EXPECT_FALSE(is_top_key_line(" targets: x", "targets"));
  EXPECT_FALSE(is_top_key_line("targets:x", "targets"));
  struct C {
    const char* line;
    const char* comment;
  };
  // A # starts a comment only at the start of the line or after white space, and only outside
  // quotes and brackets. The doubled ' and the escaped \" do not close their strings, and a line
  // with a stray closing bracket yields no comment. The blanks before the # belong to the result.
  for (const auto& [line, comment] : {C{"x   # note", "   # note"}, C{"\"a # b\"", ""}, C{"'it''s # x'", ""},
                                      C{"[a, # b]", ""}, C{"a#b", ""}, C{"# only", "# only"},
                                      C{"\"q\\\" # x\" # y", " # y"}, C{"] # z", ""}}) {
    EXPECT_EQ(yaml_trailing_comment(line), comment) << line;
  }
}

// Comments and blank lines between blocks go to the block below as its leading lines, but an
// indented comment stays inside its block. So a has three lines, the blank line leads c, and what
// follows the last block is trailing.
TEST(SplitYamlBlocks, BlocksLeadingAndTrailingLines) {
  auto split = split_yaml_blocks(cut_yaml_lines("# lead\na: 1\n  # deep\n  b: 2\n\nc: 3\n# tail\n"));
  ASSERT_TRUE(split);
  ASSERT_EQ(split->blocks.size(), 2u);
  EXPECT_EQ(split->blocks[0].leading, (YamlLines{"# lead\n"}));
  EXPECT_EQ(split->blocks[0].lines.size(), 3u);
  EXPECT_EQ(split->blocks[1].leading, (YamlLines{"\n"}));
  EXPECT_EQ(split->trailing, (YamlLines{"# tail\n"}));
  // Refused because a list item at the top level belongs to no key; the next text is refused
  // because it opens with an indented line.
  EXPECT_FALSE(split_yaml_blocks(cut_yaml_lines("a: 1\n- b\n")));
  EXPECT_FALSE(split_yaml_blocks(cut_yaml_lines("  a: 1\nb: 2\n")));
}

}  // namespace
}  // namespace vorin
