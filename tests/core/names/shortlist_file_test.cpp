// The line a generated name is written as in the shortlist file.

#include "core/names/shortlist_file.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

// The cases cover what changes the shape of a line. The native key appears only for a part that
// has native text, and each part writes its own culture, so a ru+uk name holds one ru part and one
// uk part. NameGender::Either is written as u. The last case needs quoting: the display goes in
// single quotes, its apostrophe is doubled and its double quotes stay as they are, while an empty
// culture becomes '' and no parts become [].
TEST(ShortlistFile, ItemLineOfEachKindOfName) {
  const struct {
    GeneratedName name;
    std::string line;
  } cases[] = {
      {{"Anna Berg", "de", NameOrder::GivenFamily, NameGender::Female,
        {{NamePartKind::Given, "Anna", std::nullopt, "de"}, {NamePartKind::Family, "Berg", std::nullopt, "de"}}},
       "- { display: Anna Berg, culture: de, order: given-family, gender: f, parts: [{ kind: given, text: Anna, "
       "culture: de }, { kind: family, text: Berg, culture: de }] }\n"},
      {{"Sat\u014D K\u014Dji", "ja", NameOrder::FamilyGiven, NameGender::Male,
        {{NamePartKind::Family, "Sat\u014D", "\u4F50\u85E4", "ja"}, {NamePartKind::Given, "K\u014Dji", "\u6D69\u4E8C", "ja"}}},
       "- { display: Sat\u014D K\u014Dji, culture: ja, order: family-given, gender: m, parts: [{ kind: family, text: "
       "Sat\u014D, native: \u4F50\u85E4, culture: ja }, { kind: given, text: K\u014Dji, native: \u6D69\u4E8C, "
       "culture: ja }] }\n"},
      {{"Ivan Petrovich", "ru+uk", NameOrder::GivenFamily, NameGender::Either,
        {{NamePartKind::Given, "Ivan", std::nullopt, "ru"}, {NamePartKind::Patronym, "Petrovich", std::nullopt, "uk"}}},
       "- { display: Ivan Petrovich, culture: ru+uk, order: given-family, gender: u, parts: [{ kind: given, text: "
       "Ivan, culture: ru }, { kind: patronym, text: Petrovich, culture: uk }] }\n"},
      {{"Zoe", "en", NameOrder::Single, NameGender::Female, {{NamePartKind::Single, "Zoe", std::nullopt, "en"}}}, "- { display: Zoe, culture: en, order: single, gender: f, parts: [{ kind: single, text: Zoe, culture: en }] }\n"},
      {{"O'Brien: \"yes\" #1", "", NameOrder::Single, NameGender::Either, {}}, "- { display: 'O''Brien: \"yes\" #1', culture: '', order: single, gender: u, parts: [] }\n"},
  };
  for (const auto& c : cases) {
    // The display name tells which case failed, as all cases share one assertion.
    SCOPED_TRACE(c.name.display);
    // Compares the whole line, so key order, spacing and the closing newline count too.
    EXPECT_EQ(shortlist_item_line(c.name), c.line);
  }
}

}  // namespace
}  // namespace vorin
