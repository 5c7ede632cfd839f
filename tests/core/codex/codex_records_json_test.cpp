#include <gtest/gtest.h>

#include "core/codex/codex_entry.hpp"
#include "core/codex/codex_kind_def.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

TEST(CodexEntryJson, KeysLeftOutOrNull) {
  CodexEntry entry;
  entry.id = "k1";
  entry.kind = CodexKind::Place;
  entry.title = "Town";
  entry.path = "codex/places/town.md";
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
  entry.meta["b"] = 1;
  entry.meta["a"] = "x";
  entry.link = false;
  entry.family = {{FamilyRelation::Grandchild, "k2"}};
  entry.name = EntryName{"en", "Ann", std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  EXPECT_EQ(to_json_string(entry),
            R"({"id":"k1","kind":"custom","custom_kind":"spells","title":"Town",)"
            R"("aliases":[{"text":"Bob","case":"sensitive","disabled":true}],"summary":"S","tint":"shu",)"
            R"("portrait":"_assets/a.png","portrait_focus":[0.5,0.25],"meta":{"a":"x","b":1},)"
            R"("path":"codex/places/town.md","link":false,"family":[{"relation":"grandchild","of":"k2"}],)"
            R"("name":{"culture":"en","given":"Ann","family":null,"single":null,"patronym":null,"native":null}})");
}

TEST(CodexEntryJson, ReadingAliasesAndRelations) {
  auto alias = read_json_value<Alias>(nlohmann::json::parse(R"({"text":"a","case":"auto"})"));
  ASSERT_FALSE(alias.ok());
  EXPECT_EQ(alias.error().message, "missing field `disabled`");
  auto good = read_json_value<Alias>(nlohmann::json::parse(R"(["a","insensitive",false])"));
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(good.value().case_, AliasCase::Insensitive);
  EXPECT_FALSE(read_json_value<CodexKind>(nlohmann::json("Character")).ok());
  EXPECT_FALSE(read_json_value<FamilyRelation>(nlohmann::json("niece")).ok());
  EXPECT_EQ(to_json_string(CodexKindDef{"spells", "Spells", Ink::Ai, false}),
            R"({"id":"spells","name":"Spells","color":"ai","listed":false})");
}

}  // namespace
}  // namespace vorin
