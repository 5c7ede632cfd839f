/*
 * Checks the naming rules returned by family_rules() and the JSON reader for rules of the same
 * kind. One test looks up sample entries culture by culture; the other feeds small JSON texts to
 * read_family_rules() and looks at the defaults it fills in and the blocks it refuses.
 */
#include "core/families/family_rules.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

TEST(FamilyRules, TheCarriedRulesHaveABlockPerCulture) {
  const RulesData& rules = family_rules();
  EXPECT_EQ(rules.v, 1u);
  std::vector<std::string> codes;
  for (const auto& [code, block] : rules.cultures) codes.push_back(code);
  // The codes are compared in iteration order, so adding, dropping or renaming a culture means
  // changing this list too.
  EXPECT_EQ(codes, (std::vector<std::string>{"ar", "en", "es", "id", "ja", "jv", "ko", "su", "zh"}));
  const CultureRules& ja = rules.cultures.at("ja");
  EXPECT_EQ(ja.surname, SurnameRule::Shared);
  EXPECT_TRUE(ja.reading);
  ASSERT_EQ(ja.birth_order.size(), 5u);
  EXPECT_EQ(ja.birth_order[0], (std::vector<std::string>{"いちろう", "たろう"}));
  EXPECT_EQ(ja.birth_order[1], (std::vector<std::string>{"じろう"}));
  const CultureRules& ar = rules.cultures.at("ar");
  ASSERT_TRUE(ar.nasab);
  EXPECT_EQ(ar.nasab->bin, (std::pair<std::string, std::string>{"bin", "binti"}));
  EXPECT_EQ(ar.nasab->ibn, (std::pair<std::string, std::string>{"ibn", "bint"}));
  EXPECT_EQ(rules.cultures.at("es").surname, SurnameRule::Double);
  EXPECT_EQ(rules.cultures.at("id").lines, (std::vector<LineRule>{LineRule::Clan, LineRule::Patronym}));
  EXPECT_EQ(rules.cultures.at("ko").spouse, SpouseSurname::Keeps);
  EXPECT_TRUE(rules.cultures.at("zh").generation);
}

TEST(FamilyRules, ReadingTakesDefaultsAndRefusesShortParticleLists) {
  // A block with no fields is valid, even under a made-up code such as xx.
  auto empty = read_family_rules(R"({"v":1,"cultures":{"xx":{}}})");
  ASSERT_TRUE(empty) << empty.error().text();
  const CultureRules& xx = empty->cultures.at("xx");
  EXPECT_EQ(xx.surname, SurnameRule::None);
  EXPECT_EQ(xx.spouse, SpouseSurname::Takes);
  EXPECT_FALSE(xx.reading || xx.generation || xx.nasab);
  EXPECT_TRUE(xx.birth_order.empty() && xx.lines.empty());

  // A bin list of one entry is refused here and one of three entries just below: the reader wants
  // a pair.
  EXPECT_FALSE(read_family_rules(R"({"v":1,"cultures":{"ar":{"nasab":{"bin":["bin"],"ibn":["ibn","bint"]}}}})"));
  EXPECT_FALSE(
      read_family_rules(R"({"v":1,"cultures":{"ar":{"nasab":{"bin":["a","b","c"],"ibn":["ibn","bint"]}}}})"));
  // The enumerator's own spelling is not accepted as a value in the JSON.
  EXPECT_FALSE(read_family_rules(R"({"v":1,"cultures":{"en":{"surname":"Shared"}}})"));
}

}  // namespace
}  // namespace vorin
