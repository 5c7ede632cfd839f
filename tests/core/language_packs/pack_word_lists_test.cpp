/*
 * Checks the personal dictionary and the ignored-rule list through the pack manager that a
 * PackFixture supplies. The tests add and remove entries with the pack_dict_ and pack_rule_ calls,
 * then compare the returned lists, the error messages, the event count or the text of packs.json.
 * The limit checks push entries straight into m.state.file, and the restart test reads both lists
 * back from a second load.
 */
#include <gtest/gtest.h>

#include "core/language_packs/pack_word_lists.hpp"
#include "support/pack_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

TEST(PackWordLists, DictionaryRulesAndOrder) {
  test::PackFixture packs;
  PackManager& m = *packs.manager();
  ASSERT_TRUE(pack_dict_add(m, "  Zebra ").ok());
  ASSERT_TRUE(pack_dict_add(m, "apple").ok());
  ASSERT_TRUE(pack_dict_add(m, "\u00c9clair").ok());
  const std::size_t events = packs.event_count();
  // "ZEBRA" matches the stored "Zebra", whose first spelling stays. The order ignores ASCII case,
  // which puts apple before Zebra although 'Z' is the smaller byte, and the word starting with a
  // multibyte letter comes last.
  EXPECT_EQ(pack_dict_add(m, "ZEBRA").value().custom_words,
            (std::vector<std::string>{"apple", "Zebra", "\u00c9clair"}));
  EXPECT_EQ(packs.event_count(), events) << "a known word changes nothing";
  // Eighty of these letters take 160 bytes in UTF-8, so their acceptance shows that the limit
  // counts characters. One more letter makes 81 and is refused.
  std::string eighty;
  for (int i = 0; i < 80; ++i) eighty += "\u00e9";
  EXPECT_TRUE(pack_dict_add(m, eighty).ok());
  EXPECT_EQ(pack_dict_add(m, eighty + "e").error().message(), "invalid dictionary word");
  EXPECT_EQ(pack_dict_add(m, "   ").error().message(), "invalid dictionary word");
  EXPECT_EQ(pack_dict_remove(m, "APPLE").value().custom_words,
            (std::vector<std::string>{"Zebra", "\u00c9clair", eighty}));
  EXPECT_TRUE(pack_dict_remove(m, "").ok());
  EXPECT_NE(test::read_file(packs.packs_folder() / "packs.json").find("Zebra"), std::string::npos);
}

TEST(PackWordLists, DictionaryFull) {
  test::PackFixture packs;
  PackManager& m = *packs.manager();
  // Brings the list to 5000 entries, w0 to w4999, without going through pack_dict_add, so the next
  // new word meets the full list.
  for (int i = 0; i < 5000; ++i) m.state.file.custom_words.push_back("w" + std::to_string(i));
  EXPECT_EQ(pack_dict_add(m, "new").error().message(), "personal dictionary is full");
  // The known-word test has to come before the limit test: w17 is already stored, so nothing is
  // added and the full list is no obstacle.
  EXPECT_TRUE(pack_dict_add(m, "W17").ok()) << "a stored word in any case";
}

TEST(PackWordLists, IgnoredRules) {
  test::PackFixture packs;
  PackManager& m = *packs.manager();
  ASSERT_TRUE(pack_rule_ignore(m, "apple").ok());
  // Rule names sort by bytes, so "Zeta" precedes "apple"; the dictionary would order these two the
  // other way round.
  EXPECT_EQ(pack_rule_ignore(m, " Zeta ").value().ignored_rules, (std::vector<std::string>{"Zeta", "apple"}));
  EXPECT_TRUE(pack_rule_ignore(m, std::string(80, 'r')).ok());
  // Thirty euro signs of 3 bytes each make 90 bytes. They are refused while 80 plain letters pass,
  // so this limit counts bytes, unlike the one for words.
  std::string ninety;
  for (int i = 0; i < 30; ++i) ninety += "\u20ac";
  EXPECT_EQ(pack_rule_ignore(m, ninety).error().message(), "invalid rule name");
  EXPECT_EQ(pack_rule_ignore(m, "").error().message(), "invalid rule name");
  EXPECT_EQ(pack_rule_restore(m, "APPLE").value().ignored_rules.size(), 3u) << "case matters";
  EXPECT_EQ(pack_rule_restore(m, "apple").value().ignored_rules.size(), 2u);
  EXPECT_TRUE(pack_rule_restore(m, "").ok());
  // "Zeta" and the 80-letter name are still stored, so the list ends two entries above
  // kIgnoredRules, and the limit must also refuse a list that is already past it.
  for (int i = 0; static_cast<std::size_t>(i) < kIgnoredRules; ++i) m.state.file.ignored_rules.push_back("x" + std::to_string(i));
  EXPECT_EQ(pack_rule_ignore(m, "more").error().message(), "ignored rules limit reached");
}

// What was added is there after a restart.
TEST(PackWordLists, KeptAcrossARestart) {
  test::PackFixture packs;
  ASSERT_TRUE(pack_dict_add(*packs.manager(), "kata").ok());
  ASSERT_TRUE(pack_rule_ignore(*packs.manager(), "Spelling").ok());
  const PacksStatus again = packs_status(*packs.load());
  EXPECT_EQ(again.custom_words, std::vector<std::string>{"kata"});
  EXPECT_EQ(again.ignored_rules, std::vector<std::string>{"Spelling"});
}

}  // namespace
}  // namespace vorin
