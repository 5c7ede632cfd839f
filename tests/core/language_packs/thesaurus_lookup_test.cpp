/*
 * Checks the way from a typed word to ranked senses, at two levels. lookup_thesaurus works on an
 * index parsed in the test and shows ranking, removal of repeats and limits. thesaurus_lookup
 * works through a PackManager, so those tests first place a signed archive and import it; they
 * cover the choice of language, the integrity check and the index kept in memory. That kept index
 * is shared state, which is why some tests look a word up before they alter or remove a pack.
 */
#include <gtest/gtest.h>

#include "core/language_packs/pack_install.hpp"
#include "core/language_packs/thesaurus_lookup.hpp"
#include "platform/json/json_io.hpp"
#include "support/pack_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// Takes value() without looking at ok(), so the JSON passed in has to be a pack that parses.
ThesaurusIndex index_of(const std::string& json) { return parse_thesaurus_json(json).value(); }

TEST(ThesaurusLookup, SensesRankedByTierThenOrder) {
  // Ten numbers are listed under "run". 99 names no row and rows 1, 7 and 8 are left out, so six
  // senses remain, in the row order 5, 0, 3, 6, 2, 4: by tier first, then by place in the list.
  const ThesaurusIndex index = index_of(
      R"({"v":1,"s":[)"
      R"(["v",["run","sprint"],"move fast"],)"                         // 0: synonyms, plain: tier 1
      R"(["v",["run","Sprint"],"move fast"],)"                         // 1: same key as 0: left out
      R"(["v",["run"],"lonely",[],[3]],)"                             // 2: no synonyms, related: tier 2
      R"(["v",["race","RUN","race"],"go",[]],)"                       // 3: tier 1
      R"(["v",["run"],"alone"],)"                                      // 4: nothing else: tier 3
      R"(["s",["run","flee"],"literary",["Run","stay","stay"],[],"sastra"],)"  // 5: marked: tier 0
      R"(["q",["run","dash"],""],)"                                    // 6: gloss-less
      R"(["q",["dash","run"],""],)"                                    // 7: same synonyms: left out
      R"(["n",["run"],""])"                                            // 8: gloss-less, empty: left out
      R"(],"i":{"run":[0,1,2,3,4,5,6,7,8,99]}})");
  const ThesaurusResult result = lookup_thesaurus(index, "  Run ", "en");
  // The query is trimmed but keeps its capital, while the lemma is the lower-case index key that
  // matched.
  EXPECT_EQ(result.query, "Run");
  EXPECT_EQ(result.lemma, "run");
  ASSERT_EQ(result.senses.size(), 6u);
  EXPECT_EQ(result.senses[0].gloss, "literary");
  EXPECT_EQ(result.senses[0].pos, "a");
  EXPECT_EQ(result.senses[0].register_name, "sastra");
  // "Run" is the looked-up word in another case, so it is dropped, and the second "stay" adds
  // nothing.
  EXPECT_EQ(result.senses[0].antonyms, std::vector<std::string>{"stay"});
  // This is row 0. Row 1 has the same gloss and differs only in the capital of "Sprint", so the
  // comparison of senses ignores case.
  EXPECT_EQ(result.senses[1].gloss, "move fast");
  EXPECT_EQ(result.senses[2].gloss, "go");
  EXPECT_EQ(result.senses[2].synonyms, std::vector<std::string>{"race"});
  // This is row 6, whose unknown code "q" is shown as "x". Row 7 has the same words in another
  // order, and once "run" is taken out both leave just "dash".
  EXPECT_EQ(result.senses[3].pos, "x");
  EXPECT_EQ(result.senses[3].synonyms, std::vector<std::string>{"dash"});
  EXPECT_EQ(result.senses[4].gloss, "lonely");
  // Related words come from the rows pointed at. Row 3 holds race, RUN, race, and without the
  // looked-up word and the repeat one word is left.
  EXPECT_EQ(result.senses[4].related, std::vector<std::string>{"race"});
  EXPECT_EQ(result.senses[5].gloss, "alone");
}

TEST(ThesaurusLookup, AtMostSixteenRelatedWords) {
  // Row 0 points at the four rows built below. Each of them holds ten words of its own, then "v",
  // a synonym in row 0, and "w", the word looked up.
  std::string rows = R"(["n",["w","v"],"g",[],[1,2,3,4]])";
  for (int s = 0; s < 4; ++s) {
    rows += R"(,["n",[)";
    for (int i = 0; i < 10; ++i) rows += std::string(i ? "," : "") + "\"r" + std::to_string(s * 10 + i) + "\"";
    rows += R"(,"v","w"],"x"])";
  }
  const ThesaurusResult result = lookup_thesaurus(index_of(R"({"v":1,"s":[)" + rows + R"(],"i":{"w":[0]}})"), "w", "en");
  ASSERT_EQ(result.senses.size(), 1u);
  EXPECT_EQ(result.senses[0].related.size(), 16u);
  EXPECT_EQ(result.senses[0].related.front(), "r0");
  // Row 1 gives r0 to r9 and row 2 gives r10 to r15. The sixteenth word would not be r15 if the
  // "v" and "w" between them had taken places.
  EXPECT_EQ(result.senses[0].related.back(), "r15");
}

TEST(ThesaurusLookup, QueryLimits) {
  const ThesaurusIndex index = index_of(test::small_thesaurus_json());
  const std::string long_word(129, 'a');
  const ThesaurusResult too_long = lookup_thesaurus(index, long_word, "en");
  // The query is cut to its first 128 characters and the lookup still answers: no lemma, but
  // installed stays true because there was an index to search.
  EXPECT_EQ(too_long.query, std::string(128, 'a'));
  EXPECT_EQ(too_long.lemma, std::nullopt);
  EXPECT_TRUE(too_long.installed);
  const ThesaurusResult blank = lookup_thesaurus(index, "   ", "id");
  // A blank word is not an error. The answer has an empty query, a null lemma and no senses, and
  // it repeats the language passed in.
  EXPECT_EQ(to_json_string(blank), R"({"query":"","lemma":null,"installed":true,"lang":"id","senses":[]})");
}

// One request and the answer expected of it: lang is the language asked for, and the answered_
// fields are what the result reports, which may be another language.
struct OrderCase {
  std::string name;
  std::vector<PackId> installed;
  std::string word;
  std::optional<std::string> lang;
  bool answered_installed;
  std::optional<std::string> answered_lang;
  bool has_senses;
};

TEST(ThesaurusLookup, LanguageOrder) {
  // This pack knows only "tulis", so "menulis" has to be found through its base form, and "happy"
  // can only come from the English pack.
  const std::string indonesian =
      R"({"v":1,"s":[["v",["tulis","karang"],"menulis"]],"i":{"tulis":[0]}})";
  // For "id" the Indonesian pack is searched before the English one, and the answer names the
  // language where the word was found, or the first one searched when neither has it. "id-ID" is
  // not treated as "id". With no pack installed, "en" is still reported, but "fr" gives no
  // language.
  const std::vector<OrderCase> cases = {
      {"id asked, only English", {PackId::en_thesaurus}, "running", "id", true, "en", true},
      {"id asked, word only English", {PackId::en_thesaurus, PackId::id_thesaurus}, "happy", "id", true, "en", true},
      {"id asked, Indonesian word", {PackId::en_thesaurus, PackId::id_thesaurus}, "menulis", "id", true, "id", true},
      {"known in neither: first searched", {PackId::en_thesaurus, PackId::id_thesaurus}, "zzz", "id", true, "id",
       false},
      {"none installed, en", {}, "run", "en", false, "en", false},
      {"none installed, fr", {}, "run", "fr", false, std::nullopt, false},
      {"regional tag searches English first", {PackId::en_thesaurus, PackId::id_thesaurus}, "zzz", "id-ID", true,
       "en", false},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own fixture, so packs imported for one case are not installed in the
    // next.
    test::PackFixture packs;
    for (PackId id : c.installed) {
      const std::string archive = test::thesaurus_archive(id == PackId::id_thesaurus ? indonesian
                                                                                      : test::small_thesaurus_json());
      const std::string version = id == PackId::id_thesaurus ? "2026.1" : "2025.1";
      ASSERT_TRUE(pack_import(*packs.manager(), id, packs.place_signed(id, version, archive).string(), std::nullopt)
                      .ok());
    }
    auto result = thesaurus_lookup(*packs.manager(), c.word, c.lang);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value().installed, c.answered_installed);
    EXPECT_EQ(result.value().lang, c.answered_lang);
    EXPECT_EQ(!result.value().senses.empty(), c.has_senses);
  }
}

// One changed byte of the installed archive, its length kept, is caught before the load.
TEST(ThesaurusLookup, IntegrityCheckedAtFirstUse) {
  test::PackFixture packs;
  const auto path = packs.place_signed(PackId::en_thesaurus, "2025.1", test::thesaurus_archive());
  ASSERT_TRUE(pack_import(*packs.manager(), PackId::en_thesaurus, path.string(), std::nullopt).ok());
  // Loads the index into the fixture's own manager. The last check of this test depends on it,
  // because by then the file has been altered.
  ASSERT_TRUE(thesaurus_lookup(*packs.manager(), "run", "en").ok());
  const auto installed = packs.packs_folder() / "en-thesaurus.zip";
  std::string bytes = test::read_file(installed);
  // Flipping one bit always changes the byte, whatever its value, and leaves the length as it was,
  // so a size comparison alone would not notice.
  bytes[bytes.size() / 2] ^= 1;
  test::write_file(installed, bytes);
  // This manager has no index in memory yet, so its first lookup has to read the altered file.
  const auto fresh = packs.load();
  auto result = thesaurus_lookup(*fresh, "run", "en");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message(), "installed thesaurus pack failed integrity check");
  // A loaded index is kept: the altered file goes unnoticed until the pack changes.
  auto loaded = thesaurus_lookup(*packs.manager(), "run", "en");
  ASSERT_TRUE(loaded.ok());
  EXPECT_FALSE(loaded.value().senses.empty());
}

TEST(ThesaurusLookup, RemovalEmptiesTheLoadedIndex) {
  test::PackFixture packs;
  const auto path = packs.place_signed(PackId::en_thesaurus, "2025.1", test::thesaurus_archive());
  ASSERT_TRUE(pack_import(*packs.manager(), PackId::en_thesaurus, path.string(), std::nullopt).ok());
  // This lookup puts the index in memory. Without it the check after the removal would pass even
  // if pack_remove left a loaded index behind.
  ASSERT_FALSE(thesaurus_lookup(*packs.manager(), "run", "en").value().senses.empty());
  ASSERT_TRUE(pack_remove(*packs.manager(), PackId::en_thesaurus).ok());
  EXPECT_FALSE(thesaurus_lookup(*packs.manager(), "run", "en").value().installed);
}

}  // namespace
}  // namespace vorin
