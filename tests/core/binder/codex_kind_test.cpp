/*
 * Checks how a codex entry's kind is named and recognised. A kind is either built in, with a code
 * from 0 to 3, or custom, with code 4 and an id of its own. The id rule comes first, since paths,
 * tags and code-and-id pairs all refuse a custom kind whose id breaks it.
 */
#include <gtest/gtest.h>

#include "core/binder/codex_kind_of_path.hpp"
#include "core/binder/kind_id.hpp"
#include "core/binder/codex_kind_folder.hpp"

namespace vorin {
namespace {

TEST(KindId, Rule) {
  struct Case {
    const char* text;
    bool valid;
  };
  // Ids use lower-case ASCII letters, digits and inner hyphens. Words the program uses itself are
  // refused, and so are device names such as lpt9, but com10 has a digit too many to be one.
  const Case cases[] = {
      {"spells", true},   {"a", true},          {"guild-2", true},   {"0ab", true},
      {"", false},        {"-x", false},        {"x-", false},       {"Guilds", false},
      {"a_b", false},     {"a b", false},       {"characters", false}, {"scene", false},
      {"custom", false},  {"com0", false},      {"lpt9", false},     {"com10", true},
      {"élan", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_valid_kind_id(c.text), c.valid) << c.text;
  // 40 characters is the longest id allowed.
  EXPECT_TRUE(is_valid_kind_id(std::string(40, 'a')));
  EXPECT_FALSE(is_valid_kind_id(std::string(41, 'a')));
}

TEST(KindId, FromName) {
  struct Case {
    std::string name;
    std::vector<std::string> taken;
    std::string id;
  };
  const std::string long_name = "The Most Ancient And Honourable Order Of Lamplighters";
  // Taken ids are compared without regard to letter case, so SPELLS blocks spells. A number has to
  // fit within the 40 characters too: 45 letters are cut to 40, and as that id is taken, 38
  // letters plus "-2" make 40 again. The long name is cut between words.
  const Case cases[] = {
      {"Secret Societies", {}, "secret-societies"},
      {"Spells!", {"spells"}, "spells-2"},
      {"Spells", {"SPELLS", "spells-2"}, "spells-3"},
      {"Sc\xC3\xA8ne", {}, "scene-2"},               // "scene" is reserved
      {"\xE5\x85\xAB\xE5\x8D\xA6", {}, "kind"},   // no ASCII letters at all
      {"\xE5\x85\xAB\xE5\x8D\xA6", {"kind"}, "kind-2"},
      {"--Guilds & Orders--", {}, "guilds-orders"},
      {long_name, {}, "the-most-ancient-and-honourable-order"},
      {std::string(45, 'a'), {std::string(40, 'a')}, std::string(38, 'a') + "-2"},
  };
  for (const Case& c : cases) EXPECT_EQ(new_kind_id(c.name, c.taken), c.id) << c.name;
}

TEST(KindOfPath, Table) {
  struct Case {
    const char* path;
    std::uint8_t code;
    const char* custom;
  };
  // Code 255 means the path belongs to no kind. A custom kind needs a valid folder below
  // codex/custom, so a file lying directly in it has none, and the .md extension must be
  // lower-case.
  const Case cases[] = {
      {"codex/characters/ann.md", 0, ""},
      {"codex/places/deep/sub/town.md", 1, ""},
      {"codex/items/sword.md", 2, ""},
      {"codex/lore/magic.md", 3, ""},
      {"codex/custom/spells/fire.md", 4, "spells"},
      {"codex/custom/spells/sub/fire.md", 4, "spells"},
      {"codex/custom/Spells/fire.md", 255, ""},
      {"codex/custom/spells/fire.txt", 255, ""},
      {"codex/custom/fire.md", 255, ""},
      {"codex/custom/scene/fire.md", 255, ""},
      {"codex/lore/magic.MD", 255, ""},
      {"codex/lorex/magic.md", 255, ""},
      {"codex/characters", 255, ""},
      {"manuscript/ch1.md", 255, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kind_code_of_path(c.path), c.code) << c.path;
    // An empty string can stand for no kind here because it is never a valid id.
    EXPECT_EQ(custom_kind_of_path(c.path).value_or(""), c.custom) << c.path;
  }
}

TEST(KindTags, FoldersTagsAndParsing) {
  EXPECT_EQ(codex_kind_folder(CodexKindRef::builtin(CodexKind::Place)), "codex/places");
  EXPECT_EQ(codex_kind_folder(CodexKindRef::custom("spells")), "codex/custom/spells");
  EXPECT_EQ(codex_kind_tag(CodexKindRef::builtin(CodexKind::Lore)), "codex-lore");
  EXPECT_EQ(codex_kind_tag(CodexKindRef::custom("spells")), "codex-custom-spells");

  // Parsing reverses codex_kind_tag and is strict about letter case.
  EXPECT_EQ(parse_codex_kind_tag("codex-item"), CodexKindRef::builtin(CodexKind::Item));
  EXPECT_EQ(parse_codex_kind_tag("codex-custom-spells"), CodexKindRef::custom("spells"));
  EXPECT_EQ(parse_codex_kind_tag("codex-custom"), std::nullopt);
  EXPECT_EQ(parse_codex_kind_tag("codex-custom-Spells"), std::nullopt);
  EXPECT_EQ(parse_codex_kind_tag("codex-Item"), std::nullopt);
  EXPECT_EQ(kind_code_of_tag("codex-custom-x"), 4);
  EXPECT_EQ(kind_code_of_tag("scene"), 255);

  // Code 4 needs a valid id and a built-in code must come without one; other combinations give
  // nothing.
  EXPECT_EQ(parse_kind_or_custom(4, "spells"), CodexKindRef::custom("spells"));
  EXPECT_EQ(parse_kind_or_custom(4, std::nullopt), std::nullopt);
  EXPECT_EQ(parse_kind_or_custom(4, "lore"), std::nullopt);
  EXPECT_EQ(parse_kind_or_custom(1, std::nullopt), CodexKindRef::builtin(CodexKind::Place));
  EXPECT_EQ(parse_kind_or_custom(1, "x"), std::nullopt);
  EXPECT_EQ(parse_kind_or_custom(9, std::nullopt), std::nullopt);

  EXPECT_EQ(builtin_kind_from_word("lore"), 3);
  // custom has code 4 but isn't a built-in kind, so the word gives 255.
  EXPECT_EQ(builtin_kind_from_word("custom"), 255);
  EXPECT_EQ(kind_label(CodexKindRef::custom("spells")), "spells");
  EXPECT_EQ(kind_label(CodexKindRef::builtin(CodexKind::Item)), "item");
  EXPECT_TRUE(is_codex_path("codex"));
  EXPECT_TRUE(is_codex_path("codex/x"));
  // The match has to end at a slash or at the end of the path, not just share the first letters.
  EXPECT_FALSE(is_codex_path("codexes/x"));
}

}  // namespace
}  // namespace vorin
