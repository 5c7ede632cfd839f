/*
 * Feeds small front matter texts to the codex entry reader and compares the entry and the warnings
 * that come back. A bad value does not make the read fail: it is dropped, and for some fields a
 * line is added to the caller's vector. One parameterized suite pins the warning texts and their
 * order, and the single tests pin values, portraits and the stored path. Path and kind are passed
 * in beside the YAML, which is how a `kind` in the text can disagree with the folder.
 */
#include "core/codex/codex_entry_reader.hpp"

#include <gtest/gtest.h>

#include "support/yaml_fixtures.hpp"

#include "core/documents/document.hpp"

namespace vorin {
namespace {

DocMeta front_matter(const std::string& yaml) { return test::front_matter_of(yaml); }

// Two reads into one vector leave the lines of both in it. The default path and kind agree; a path
// under another kind's folder needs its kind passed too.
CodexEntry read(const std::string& yaml, std::vector<std::string>& warnings,
                const std::string& path = "codex/places/town.md",
                CodexKindRef kind = CodexKindRef::builtin(CodexKind::Place)) {
  return read_codex_front_matter("e1", path, kind, "Town", front_matter(yaml), warnings);
}

struct WarningCase {
  const char* name;
  std::string yaml;
  std::vector<std::string> warnings;
};

class EntryWarnings : public testing::TestWithParam<WarningCase> {};

TEST_P(EntryWarnings, AreCollectedInOrder) {
  std::vector<std::string> warnings;
  read(GetParam().yaml, warnings);
  EXPECT_EQ(warnings, GetParam().warnings);
}

const std::string P = "codex/places/town.md: ";

// In `order` the YAML puts family first, yet its warning comes last: lines follow the reader's
// field order (kind, tint, aliases, family). Skipped items are shown as JSON with sorted keys, so
// `of` precedes `relation`. Relations are trimmed but case-sensitive: ` father ` passes, `Father`
// does not, and ` aunt ` of ` x` repeats `aunt` of `x`. A null tint is silent, a null alias is
// reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryWarnings,
    testing::Values(
        WarningCase{"clean", "id: e1\nkind: place\ntint: koke\n", {}},
        WarningCase{"kind_mismatch", "kind: character\n", {P + "`kind: character` ignored, the folder says place"}},
        WarningCase{"unknown_tint", "tint: teal\n", {P + "unknown tint ignored"}},
        WarningCase{"tint_list", "tint: [ai]\n", {P + "unknown tint ignored"}},
        WarningCase{"null_tint", "tint: null\n", {}},
        WarningCase{"empty_alias", "aliases: [Bob, '', 3]\n", {P + "alias skipped: \"\""}},
        WarningCase{"alias_case", "aliases:\n- text: Rob\n  case: loud\n", {P + "unknown alias case `loud`"}},
        WarningCase{"alias_mapping_without_text", "aliases:\n- case: sensitive\n",
                    {P + "alias skipped: {\"case\":\"sensitive\"}"}},
        WarningCase{"family_not_list", "family: mother\n", {P + "`family` is not a list, ignored"}},
        WarningCase{"family_bad_items", "family:\n- relation: aunty\n  of: x\n- relation: aunt\n  of: '  '\n- 3\n",
                    {P + "family item skipped: {\"of\":\"x\",\"relation\":\"aunty\"}",
                     P + "family item skipped: {\"of\":\"  \",\"relation\":\"aunt\"}", P + "family item skipped: 3"}},
        WarningCase{"family_relation_case", "family: [{ relation: Father, of: x }, { relation: ' father ', of: x }]\n",
                    {P + "family item skipped: {\"of\":\"x\",\"relation\":\"Father\"}"}},
        WarningCase{"family_repeat", "family:\n- {relation: aunt, of: x}\n- {relation: ' aunt ', of: ' x'}\n",
                    {P + "a repeated family link skipped"}},
        WarningCase{"order", "family: 1\nkind: item\ntint: red\naliases: [null]\n",
                    {P + "`kind: item` ignored, the folder says place", P + "unknown tint ignored",
                     P + "alias skipped: null", P + "`family` is not a list, ignored"}}),
    [](const auto& info) { return info.param.name; });

TEST(EntryReader, CustomKindWarnsWithCustom) {
  std::vector<std::string> warnings;
  auto kind = CodexKindRef::custom("spells");
  read("kind: custom\n", warnings, "codex/custom/spells/fire.md", kind);
  EXPECT_TRUE(warnings.empty());
  // The vector is still empty here, so the line expected below comes from this read. It names the
  // kind, `custom`, not the id `spells`.
  CodexEntry entry = read("kind: creatures\n", warnings, "codex/custom/spells/fire.md", kind);
  EXPECT_EQ(warnings, std::vector<std::string>{
                          "codex/custom/spells/fire.md: `kind: creatures` ignored, the folder says custom"});
  EXPECT_EQ(entry.kind, CodexKind::Custom);
  EXPECT_EQ(entry.custom_kind, "spells");
}

TEST(EntryReader, Values) {
  std::vector<std::string> warnings;
  // A lone alias text becomes a list of one. The tint is trimmed and matched in any letter case,
  // and runs of whitespace in the summary, line breaks included, shrink to one space. `link: no`
  // leaves the link on, while `false` in the next read turns it off.
  CodexEntry entry = read(
      "aliases: Bob\ntint: '  Koke '\nsummary: \"A   tall\\nman\"\nlink: no\n"
      "name: {given: Ann, family: Lee}\nmeta: {zeta: 1, alpha: x}\n",
      warnings);
  ASSERT_EQ(entry.aliases.size(), 1u);
  EXPECT_EQ(entry.aliases[0], (Alias{"Bob", AliasCase::Auto, false}));
  EXPECT_EQ(entry.tint, Ink::Koke);
  EXPECT_EQ(entry.summary, "A tall man");
  EXPECT_TRUE(entry.link);
  ASSERT_TRUE(entry.name);
  EXPECT_EQ(entry.name->culture, "");
  EXPECT_EQ(entry.name->given, "Ann");
  EXPECT_EQ(entry.name->single, std::nullopt);
  EXPECT_EQ(entry.meta.begin()->first, "alpha");
  EXPECT_EQ(entry.title, "Town");
  EXPECT_TRUE(warnings.empty());

  // Five items give four aliases: the empty one is dropped, so `3` moves to index 1 and ` keep `
  // to index 2, its spaces intact.
  entry = read("aliases: [Bob, '', 3, ' keep ', {text: Rob, case: insensitive, disabled: true}]\n"
               "link: false\nsummary: 42\n",
               warnings);
  ASSERT_EQ(entry.aliases.size(), 4u);
  EXPECT_EQ(entry.aliases[1].text, "3");
  EXPECT_EQ(entry.aliases[2].text, " keep ");
  EXPECT_EQ(entry.aliases[3], (Alias{"Rob", AliasCase::Insensitive, true}));
  EXPECT_FALSE(entry.link);
  EXPECT_EQ(entry.summary, "42");

  entry = read("summary: '   '\nname: Ann\n", warnings);
  EXPECT_EQ(entry.summary, std::nullopt);
  EXPECT_EQ(entry.name, std::nullopt);
}

TEST(EntryReader, PortraitAndFocus) {
  struct Case {
    std::string yaml;
    std::optional<std::string> portrait;
    std::optional<std::pair<float, float>> focus;
  };
  // A portrait is cut to start at `_assets`, and a `<...>` link loses its brackets and query and
  // has `%20` decoded. Focus values are rounded to two decimals and held within 0 to 1: 0.333
  // gives 0.33, 1.7 gives 1, 0.005 gives 0.01. The focus needs exactly two real numbers and an
  // accepted portrait, so `pic.png` loses even a good pair.
  const Case cases[] = {
      {"portrait: ../_assets/pic.PNG\nportrait_focus: [0.333, 1.7]\n", "_assets/pic.PNG",
       std::pair{0.33f, 1.0f}},
      {"portrait: _assets/people/ann.jpg\nportrait_focus: [0.5]\n", "_assets/people/ann.jpg", std::nullopt},
      {"portrait: <_assets/a%20b.webp?x=1>\nportrait_focus: [1, 2, 3]\n", "_assets/a b.webp", std::nullopt},
      {"portrait: _assets/x.png\nportrait_focus: [-3, 0.005]\n", "_assets/x.png", std::pair{0.0f, 0.01f}},
      {"portrait: _assets/x.png\nportrait_focus: [.nan, 0]\n", "_assets/x.png", std::nullopt},
      {"portrait: _assets/x.png\nportrait_focus: ['0.5', 0]\n", "_assets/x.png", std::nullopt},
      {"portrait: pic.png\nportrait_focus: [0.5, 0.5]\n", std::nullopt, std::nullopt},
      {"portrait: _assets/notes.txt\n", std::nullopt, std::nullopt},
      {"portrait: _assets/../x.png\n", std::nullopt, std::nullopt},
      {"portrait: /abs/_assets/x.png\n", std::nullopt, std::nullopt},
      {"portrait: 'a\\\\_assets\\\\x.png'\n", std::nullopt, std::nullopt},
      {"portrait: http://x/_assets/x.png\n", std::nullopt, std::nullopt},
      {"portrait: '  '\n", std::nullopt, std::nullopt},
      {"portrait_focus: [0.5, 0.5]\n", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<std::string> warnings;
    CodexEntry entry = read(c.yaml, warnings);
    EXPECT_EQ(entry.portrait, c.portrait) << c.yaml;
    EXPECT_EQ(entry.portrait_focus, c.focus) << c.yaml;
    // A refused portrait or focus leaves no warning, unlike an unknown tint.
    EXPECT_TRUE(warnings.empty()) << c.yaml;
  }
}

TEST(EntryReader, PathIsNfc) {
  std::vector<std::string> warnings;
  // The path goes in with `e` plus a combining acute (U+0301) and comes out with the single
  // character U+00E9.
  CodexEntry entry = read("", warnings, "codex/places/Sce\xCC\x81ne.md");
  EXPECT_EQ(entry.path, "codex/places/Sc\xC3\xA9ne.md");
}

}  // namespace
}  // namespace vorin
