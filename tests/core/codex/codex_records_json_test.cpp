/*
 * Checks the exact JSON of codex entries, kind definitions, patches and generated names, in both
 * directions. Expected texts are compared whole, so key order, left-out keys and explicit nulls
 * all count. Entries and kind definitions are built in memory and written, while patches are
 * parsed from text and inspected by field. Generated names are read first and one of their parts
 * is written back. Malformed input has to come back as a failed result, which the tests see
 * through ok().
 */
#include <gtest/gtest.h>

#include "core/codex/codex_entry.hpp"
#include "core/codex/codex_entry_records.hpp"
#include "core/project/codex_kind_def.hpp"
#include "core/names/generated_name.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

TEST(CodexEntryJson, KeysLeftOutOrNull) {
  CodexEntry entry;
  entry.id = "k1";
  entry.kind = CodexKind::Place;
  entry.title = "Town";
  entry.path = "codex/places/town.md";
  // A bare entry shows two ways of being unset: summary, tint and name are written as null, while
  // custom_kind, portrait and portrait_focus leave no key at all. Empty aliases, meta and family
  // still appear as [] or {}.
  EXPECT_EQ(to_json_string(entry),
            R"({"id":"k1","kind":"place","title":"Town","aliases":[],"summary":null,"tint":null,"meta":{},)"
            R"("path":"codex/places/town.md","link":true,"family":[],"name":null})");

  entry.kind = CodexKind::Custom;
  entry.custom_kind = "spells";
  entry.aliases = {{"Bob", AliasCase::Sensitive, true}};
  entry.summary = "S";
  entry.tint = Ink::Shu;
  entry.portrait = "_assets/a.png";
  entry.portrait_focus = std::pair{0.5f, 0.25f};
  // The keys go in as b, then a, but the expected text has a before b, so the output does not
  // follow insertion order.
  entry.meta["b"] = 1;
  entry.meta["a"] = "x";
  entry.link = false;
  entry.family = {{FamilyRelation::Grandchild, "k2"}};
  // Once a name exists, its four unset parts are written as null and not left out.
  entry.name = EntryName{"en", "Ann", std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  EXPECT_EQ(to_json_string(entry),
            R"({"id":"k1","kind":"custom","custom_kind":"spells","title":"Town",)"
            R"("aliases":[{"text":"Bob","case":"sensitive","disabled":true}],"summary":"S","tint":"shu",)"
            R"("portrait":"_assets/a.png","portrait_focus":[0.5,0.25],"meta":{"a":"x","b":1},)"
            R"("path":"codex/places/town.md","link":false,"family":[{"relation":"grandchild","of":"k2"}],)"
            R"("name":{"culture":"en","given":"Ann","family":null,"single":null,"patronym":null,"native":null}})");
}

TEST(CodexEntryJson, ReadingAliasesAndRelations) {
  // The message is compared word for word, so the reader has to name the missing key and may not
  // fill in a default for it.
  auto alias = read_json_value<Alias>(nlohmann::json::parse(R"({"text":"a","case":"auto"})"));
  ASSERT_FALSE(alias.ok());
  EXPECT_EQ(alias.error().message, "missing field `disabled`");
  // An alias may also be an array, its values taken by position: text, case, disabled.
  auto good = read_json_value<Alias>(nlohmann::json::parse(R"(["a","insensitive",false])"));
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(good.value().case_, AliasCase::Insensitive);
  // Enum words match by exact case: "Character" fails although the lower-case kind words are
  // accepted.
  EXPECT_FALSE(read_json_value<CodexKind>(nlohmann::json("Character")).ok());
  EXPECT_FALSE(read_json_value<FamilyRelation>(nlohmann::json("niece")).ok());
  EXPECT_EQ(to_json_string(CodexKindDef{"spells", "Spells", Ink::Ai, false}),
            R"({"id":"spells","name":"Spells","color":"ai","listed":false})");
}

TEST(CodexPatchJson, AbsentNullOrGiven) {
  auto empty = read_json_text<CodexPatch>("{}");
  ASSERT_TRUE(empty.ok());
  EXPECT_FALSE(empty.value().summary || empty.value().tint || empty.value().kind || empty.value().portrait_focus);

  auto cleared = read_json_text<CodexPatch>(R"({"summary": null, "tint": null, "kind": null, "link": false})");
  ASSERT_TRUE(cleared.ok());
  // The outer optional says whether the key was given, the inner one whether it holds a value.
  // std::in_place makes a filled outer around an empty inner, which means "clear this field"; an
  // absent key leaves the outer empty.
  EXPECT_EQ(cleared.value().summary, std::optional<std::optional<std::string>>(std::in_place));
  EXPECT_EQ(cleared.value().tint, std::optional<std::optional<Ink>>(std::in_place));
  EXPECT_FALSE(cleared.value().kind);  // a null kind leaves the kind as it is
  EXPECT_EQ(cleared.value().link, false);

  auto set = read_json_text<CodexPatch>(R"({"summary": "", "portrait_focus": [0.5, 0.25]})");
  ASSERT_TRUE(set.ok());
  // An empty string is a value of its own and must not turn into the cleared state.
  EXPECT_EQ(set.value().summary, std::optional<std::optional<std::string>>(std::string()));
  EXPECT_EQ(set.value().portrait_focus, std::optional(std::optional(std::pair{0.5f, 0.25f})));

  // A focus needs exactly two numbers, and a bad kind or an alias without its disabled key fails
  // the whole patch.
  for (const char* bad : {R"({"portrait_focus": [0.5]})", R"({"portrait_focus": [0.5, 0.25, 1]})",
                          R"({"kind": "Character"})", R"({"aliases": [{"text": "Bob", "case": "auto"}]})"})
    EXPECT_FALSE(read_json_text<CodexPatch>(bad).ok()) << bad;
}

TEST(GeneratedNameJson, ReadAndWritten) {
  auto name = read_json_text<GeneratedName>(
      R"({"display": "Ann Vale", "culture": "en", "order": "given-family", "gender": "f",)"
      R"( "parts": [{"kind": "given", "text": "Ann", "culture": "en"},)"
      R"( {"kind": "family", "text": "Vale", "native": null, "culture": "en"}]})");
  ASSERT_TRUE(name.ok());
  EXPECT_EQ(name.value().parts.at(1).kind, NamePartKind::Family);
  // The given part had no native key when read, yet null is written for it.
  EXPECT_EQ(to_json_string(name.value().parts.at(0)), R"({"kind":"given","text":"Ann","native":null,"culture":"en"})");
  // These fail in turn on an underscore where the order word has a hyphen, a capital gender letter
  // and a missing gender.
  for (const char* bad : {R"({"display": "A", "culture": "en", "order": "given_family", "gender": "f", "parts": []})",
                          R"({"display": "A", "culture": "en", "order": "single", "gender": "F", "parts": []})",
                          R"({"display": "A", "culture": "en", "order": "single", "parts": []})"})
    EXPECT_FALSE(read_json_text<GeneratedName>(bad).ok()) << bad;
}

}  // namespace
}  // namespace vorin
