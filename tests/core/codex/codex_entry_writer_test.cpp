/*
 * Checks the text that the codex entry writers produce, both the whole front matter block and the
 * single lines for aliases, name, family, meta and focus. Several checks are round trips: the
 * rendered text is read again and compared with what went in, so writer and readers have to change
 * together. The exact strings beside them pin key order, quoting and layout, which a round trip
 * alone would not catch.
 */
#include "core/codex/codex_entry_writer.hpp"

#include <gtest/gtest.h>

#include "support/yaml_fixtures.hpp"

#include "core/codex/entry_from_name.hpp"
#include "core/documents/doc_meta_fast_read.hpp"
#include "core/documents/doc_meta_yaml.hpp"
#include "core/documents/document.hpp"

namespace vorin {
namespace {

DocMeta front_matter(const std::string& yaml) { return test::front_matter_of(yaml); }

struct BlockCase {
  const char* name;
  std::string yaml;
  std::string block;
};

class WholeBlock : public testing::TestWithParam<BlockCase> {};

TEST_P(WholeBlock, FollowsTheCodexKeyOrder) {
  DocMeta fm = front_matter(GetParam().yaml);
  std::string block = render_codex_entry(fm, CodexKind::Character, "fallback");
  EXPECT_EQ(block, "---\n" + GetParam().block + "---\n");
  // What was written reads back as the same front matter (kind aside).
  auto again = read_document(block);
  ASSERT_TRUE(again.ok()) << block;
  // The block differs from its input in known ways: a missing id is written as `''` and reads back
  // as an empty string, a missing title takes the fallback, and the kind comes from the argument,
  // so `kind: place` turns into `character`.
  DocMeta expected = fm;
  expected.id = fm.id.value_or("");
  expected.title = fm.title.value_or("fallback");
  expected.kept["kind"] = "character";
  // A null under these three keys is not written, so it cannot come back; a null `link` is written
  // and stays expected.
  for (const char* key : {"summary", "tint", "portrait"})
    if (expected.kept.contains(key) && expected.kept[key].is_null()) expected.kept.erase(key);
  EXPECT_EQ(again.value().meta, expected);
}

// In `order` the input keys are shuffled: the entry's own keys come out in a fixed sequence, with
// `era`, `mood` and `trashed_from` last. A focus that reads as a pair stays on one line, while
// `[0.5]` becomes an ordinary block list. Texts ending in two line breaks use `|+`, since a bare
// `|` would keep just one of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeBlock,
    testing::Values(
        BlockCase{"minimal", "", "id: ''\ntitle: fallback\nkind: character\n"},
        BlockCase{"order",
                  "trashed_from: manuscript\nmood: calm\nlabel: red\nera: old\nmeta: {zeta: 1, alpha: x}\n"
                  "family: [{relation: aunt, of: k2}]\nlink: false\nsummary: Fire and ice\ntint: koke\n"
                  "kind: place\ntitle: Ann\nid: k1\nstatus: done\nkeywords: [a]\ntarget: 500\nsynopsis: s\n",
                  "id: k1\ntitle: Ann\nkind: character\nsummary: Fire and ice\ntint: koke\nlink: false\n"
                  "family:\n- of: k2\n  relation: aunt\nmeta:\n  alpha: x\n  zeta: 1\nlabel: red\nstatus: done\n"
                  "synopsis: s\nkeywords:\n- a\ntarget: 500\nera: old\nmood: calm\ntrashed_from: manuscript\n"},
        BlockCase{"flow_lists_become_blocks",
                  "id: k1\ntitle: Ann\naliases: [Bob, { text: Robert, case: sensitive }]\n"
                  "name: {single: S, given: G, culture: c, family: F, patronym: P, native: N}\n",
                  "id: k1\ntitle: Ann\nkind: character\naliases:\n- Bob\n- case: sensitive\n  text: Robert\n"
                  "name:\n  culture: c\n  family: F\n  given: G\n  native: N\n  patronym: P\n  single: S\n"},
        BlockCase{"braces_in_block_text", "id: k1\ntitle: T\naliases:\n- a{b}\n",
                  "id: k1\ntitle: T\nkind: character\naliases:\n- a{b}\n"},
        BlockCase{"focus_pairs",
                  "id: k1\ntitle: T\nportrait: _assets/a.png\nportrait_focus: [0.5, 0.25]\n",
                  "id: k1\ntitle: T\nkind: character\nportrait: _assets/a.png\nportrait_focus: [0.5, 0.25]\n"},
        BlockCase{"focus_that_does_not_read", "id: k1\ntitle: T\nportrait_focus: [0.5]\n",
                  "id: k1\ntitle: T\nkind: character\nportrait_focus:\n- 0.5\n"},
        BlockCase{"null_summary_dropped_null_link_kept", "id: k1\ntitle: T\nsummary: null\nlink: null\n",
                  "id: k1\ntitle: T\nkind: character\nlink: null\n"},
        BlockCase{"kept_trailing_breaks", "id: k1\ntitle: T\nmeta:\n  notes: \"a\\n\\n\"\nnotes: \"b\\n\\n\"\n",
                  "id: k1\ntitle: T\nkind: character\nmeta:\n  notes: |+\n    a\n  \nnotes: |+\n  b\n\n"}),
    [](const auto& info) { return info.param.name; });

TEST(WholeBlock, LongSummaryIsFolded) {
  std::string summary;
  // 24 times 5 characters plus 3 makes 123, long enough to be folded. `>-` strips the final line
  // break, so the text reads back unchanged.
  for (int i = 0; i < 24; ++i) summary += "word ";
  summary += "end";
  DocMeta fm;
  fm.id = "k1";
  fm.title = "T";
  fm.kept["summary"] = summary;
  std::string block = render_codex_entry(fm, CodexKind::Lore, "x");
  EXPECT_NE(block.find("summary: >-\n  word"), std::string::npos) << block;
  auto again = read_document(block);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.value().meta.kept.at("summary"), summary);
}

TEST(Lines, AliasAndFamilyLists) {
  EXPECT_EQ(render_alias_list({}), std::nullopt);
  // An alias with default settings is written as bare text, others as a mapping that names just
  // what differs.
  EXPECT_EQ(render_alias_list({{"Bob", AliasCase::Auto, false}, {"Robert", AliasCase::Sensitive, false}}),
            "aliases: [Bob, { text: Robert, case: sensitive }]");
  // Commas and braces have a meaning inside a flow list, so texts holding them are quoted.
  EXPECT_EQ(render_alias_list({{"a, b", AliasCase::Auto, true}, {"{x}", AliasCase::Insensitive, false}}),
            "aliases: [{ text: 'a, b', disabled: true }, { text: '{x}', case: insensitive }]");
  // 30 aliases of 50 characters make at least 1500 on one line: unlike a long summary, this list
  // is not wrapped.
  std::vector<Alias> many(30, Alias{std::string(50, 'n'), AliasCase::Auto, false});
  auto line = render_alias_list(many);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->find('\n'), std::string::npos);
  EXPECT_EQ(render_family_links({}), std::nullopt);
  EXPECT_EQ(render_family_links({{FamilyRelation::Mother, "k2"}, {FamilyRelation::Nibling, "k3"}}),
            "family: [{ relation: mother, of: k2 }, { relation: nibling, of: k3 }]");
}

// What the writers put on one line, for texts that need quotes and those that
// don't, is taken by the quick front matter reader and read as the full reader
// reads it; only a text that needs escapes is left to the full reader.
TEST(Lines, WrittenLinesReadBackTheSameQuickly) {
  struct Case {
    std::string text;
    bool quick;
  };
  const Case cases[] = {
      {"Bram", true},           {"O'Neil", true},  {"a, b", true},     {"Ann: the first", true},
      {"yes", true},            {"0012", true},    {"[x]", true},      {"#tag", true},
      {"\xC3\xA9mile", true},   {" lead", true},   {"tail ", true},    {"null", true},
      {"say \"hi\"", true},     {"a # b", true},   {"tab\there", false}, {"two\nlines", false},
  };
  for (const Case& c : cases) {
    EntryName name;
    name.culture = "en";
    name.given = c.text;
    name.family = "Vale";
    std::string yaml = "id: k3x9abcd\ntitle: T\nkind: character\n";
    // The first alias takes the bare form and the second, sensitive and disabled, the mapping
    // form, so each text is tried in both. The list is not empty, so the optional holds a value to
    // dereference.
    yaml += *render_alias_list({{c.text, AliasCase::Auto, false}, {c.text + "2", AliasCase::Sensitive, true}}) + "\n";
    yaml += render_entry_name(name) + "\n";
    yaml += *render_family_links({{FamilyRelation::Mother, c.text}, {FamilyRelation::Child, "k2"}}) + "\n";
    yaml += render_meta_block({{"origin", PlainValue(c.text)}, {"age", PlainValue("")}});
    auto quick = read_doc_meta_fast(yaml);
    EXPECT_EQ(quick.has_value(), c.quick) << yaml;
    // For the tab and line break texts a refusal is the expected result, and there is nothing to
    // compare.
    if (!quick) continue;
    auto full = read_doc_meta_yaml(yaml);
    ASSERT_TRUE(full.ok()) << yaml;
    EXPECT_EQ(*quick, full.value()) << yaml;
  }
}

TEST(Lines, FocusNumbers) {
  EXPECT_EQ(format_focus_pair({0.5f, 0.25f}), "portrait_focus: [0.5, 0.25]");
  EXPECT_EQ(format_focus_pair({1.0f, 0.0f}), "portrait_focus: [1, 0]");
  EXPECT_EQ(short_float_text(-0.0f), "0");
  EXPECT_EQ(short_float_text(0.33f), "0.33");
  // Rounding takes this to zero, and the minus sign goes as it does for -0.0 above.
  EXPECT_EQ(short_float_text(-0.001f), "0");
}

TEST(Lines, FrontMatterLine) {
  DocMeta fm = front_matter("name: {given: A}\nlink: false\n");
  EXPECT_EQ(front_matter_line(fm, "link"), "link: false");
  EXPECT_EQ(front_matter_line(fm, "name"), "name:\n  given: A");
  EXPECT_EQ(front_matter_line(fm, "family"), std::nullopt);
  // An empty meta map gives an empty string, whereas an absent key or an empty list gives no
  // value.
  EXPECT_EQ(render_meta_block({}), "");
}

}  // namespace
}  // namespace vorin
