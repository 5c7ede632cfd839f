/*
 * Runs edit_entry_keys_in_place over a table of front matter texts and compares the whole result
 * byte for byte. An edit pairs a key with its new line, or with nullopt to remove the key. The
 * function either returns the full text with just those lines changed, or nullopt when it cannot
 * do so for the given text. Comments, unknown keys, line ends and the body therefore have to come
 * through untouched.
 */
#include "core/codex/entry_key_edit.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

// One row of the table. A result of nullopt means the edit is refused, which differs from a text
// returned unchanged, as when the key to remove is missing. The name becomes part of the test's
// name, so it must be unique and hold just letters, digits and underscores.
struct EditCase {
  const char* name;
  std::string text;
  std::vector<EntryKeyEdit> edits;
  std::optional<std::string> result;
};

class InPlace : public testing::TestWithParam<EditCase> {};

TEST_P(InPlace, KeepsTheUsersBytes) { EXPECT_EQ(edit_entry_keys_in_place(GetParam().text, GetParam().edits), GetParam().result); }

// A new key goes to its place among the known keys, not to the end: summary lands after aliases
// and before tint, even when the edits come in another order. A key such as mood may stand in the
// text but has no place to be inserted at. Values spread over several lines are refused, since
// replacing the key's line alone would leave the rest, such as "- Bob", behind.
INSTANTIATE_TEST_SUITE_P(
    Cases, InPlace,
    testing::Values(
        EditCase{"replace_keeps_comments_and_unknown_keys",
                 "---\nid: k1 # mine\n# note\nsummary: old\nmood: 'calm'\n---\nBody\n",
                 {{"summary", "summary: new"}},
                 "---\nid: k1 # mine\n# note\nsummary: new\nmood: 'calm'\n---\nBody\n"},
        EditCase{"insert_after_aliases", "---\nid: k1\naliases: [Bob]\ntint: ai\n---\n",
                 {{"summary", "summary: S"}}, "---\nid: k1\naliases: [Bob]\nsummary: S\ntint: ai\n---\n"},
        EditCase{"insert_first", "---\ntint: ai\nmood: x\n---\n", {{"summary", "summary: S"}},
                 "---\nsummary: S\ntint: ai\nmood: x\n---\n"},
        EditCase{"insert_after_block_list", "---\nid: k1\nfamily:\n- {relation: aunt, of: k2}\nlabel: x\n---\n",
                 {{"meta", "meta: {a: 1}"}},
                 "---\nid: k1\nfamily:\n- {relation: aunt, of: k2}\nmeta: {a: 1}\nlabel: x\n---\n"},
        EditCase{"remove", "---\nid: k1\nlink: false\n---\nB", {{"link", std::nullopt}}, "---\nid: k1\n---\nB"},
        EditCase{"remove_missing_is_nothing", "---\nid: k1\n---\n", {{"link", std::nullopt}}, "---\nid: k1\n---\n"},
        EditCase{"crlf_and_bom", "\xEF\xBB\xBF---\r\nid: k1\r\ntint: ai\r\n---\r\nBody\r\n",
                 {{"tint", "tint: shu"}, {"summary", "summary: S"}},
                 "\xEF\xBB\xBF---\r\nid: k1\r\nsummary: S\r\ntint: shu\r\n---\r\nBody\r\n"},
        EditCase{"several_edits_in_order", "---\nid: k1\ntitle: T\n---\n",
                 {{"tint", "tint: ai"}, {"aliases", "aliases: [Bob]"}},
                 "---\nid: k1\ntitle: T\naliases: [Bob]\ntint: ai\n---\n"},
        EditCase{"folded_edit_line", "---\nid: k1\nsummary: x\n---\n", {{"summary", "summary: >-\n  a b\n"}},
                 "---\nid: k1\nsummary: >-\n  a b\n---\n"},
        EditCase{"block_list_not_editable", "---\nid: k1\naliases:\n- Bob\n- Rob\n---\n",
                 {{"aliases", "aliases: [Bob]"}}, std::nullopt},
        EditCase{"indented_block_not_editable", "---\nname:\n  given: A\n---\n", {{"name", std::nullopt}},
                 std::nullopt},
        EditCase{"block_scalar_not_editable", "---\nsummary: |\n  a\n---\n", {{"summary", "summary: b"}},
                 std::nullopt},
        EditCase{"twice_not_editable", "---\ntint: ai\ntint: shu\n---\n", {{"tint", "tint: koke"}}, std::nullopt},
        EditCase{"unknown_key_to_insert", "---\nid: k1\n---\n", {{"mood", "mood: x"}}, std::nullopt},
        EditCase{"no_front_matter", "Body only\n", {{"tint", "tint: ai"}}, std::nullopt},
        EditCase{"line_that_reads_as_something_else", "---\nid: k1\n---\n", {{"tint", "tint: ai\nextra: 1"}},
                 std::nullopt},
        EditCase{"multiline_quoted_value", "---\nsummary: \"a\nb\"\ntint: ai\n---\n", {{"summary", "summary: c"}},
                 std::nullopt},
        EditCase{"broken_front_matter", "---\nid: [k1\n---\n", {{"tint", "tint: ai"}}, std::nullopt}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vorin
