/*
 * Checks the name generator on the carried data, from the filter to the finished names. filter_of
 * builds a request, generated runs it through names_generate_with, and the tests then read the
 * order, parts, culture, gender and display of each name. With a seed in the filter the result
 * depends on the filter alone; the time passed as now counts only when the seed is missing.
 * Several tests therefore compare whole lists.
 */
#include "core/names/names_generate.hpp"

#include <gtest/gtest.h>

#include <set>

#include "core/names/names_data.hpp"

namespace vorin {
namespace {

// The fixed default seed makes equal filters give equal lists; std::nullopt leaves the draw to
// now. Gender, commonness, mix and fixed parts keep their NameFilter defaults until a test sets
// them.
NameFilter filter_of(std::vector<std::string> cultures, std::uint32_t count = 20, std::optional<std::uint32_t> seed = 7) {
  NameFilter f;
  f.cultures = std::move(cultures);
  f.count = count;
  f.seed = seed;
  return f;
}

// A refused filter is recorded as a failure and gives an empty list. The test goes on, and a loop
// over the result just runs zero times.
std::vector<GeneratedName> generated(const NameFilter& filter, std::uint64_t now = 1) {
  auto names = names_generate_with(names_data(), filter, now);
  EXPECT_TRUE(names) << names.error().message();
  return names ? *names : std::vector<GeneratedName>{};
}

// Joins the parts in the order they are stored, with one space between them and none in front, for
// comparison with display.
std::string joined(const std::vector<NamePart>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : " ") + p.text;
  return out;
}

TEST(NamesGenerate, RefusesACountOutsideTheRangeAndUnknownCultures) {
  struct Row {
    NameFilter filter;
    std::string message;
  };
  // One unknown culture is enough to refuse a filter that also names a known one. The message
  // gives the first unknown in the caller's order, so {"en", "yy", "xx"} reports yy although xx
  // sorts earlier.
  const Row rows[] = {
      {filter_of({"en"}, 0), "count 0 is not 1\u2013100"},
      {filter_of({"en"}, 101), "count 101 is not 1\u2013100"},
      {filter_of({"xx", "en"}), "unknown culture xx"},
      {filter_of({"en", "yy", "xx"}), "unknown culture yy"},
  };
  for (const auto& row : rows) {
    auto names = names_generate_with(names_data(), row.filter, 1);
    ASSERT_FALSE(names) << row.message;
    EXPECT_EQ(names.error().kind(), ErrorKind::Invalid);
    EXPECT_EQ(names.error().message(), row.message);
  }
  // The two ends of the range are accepted, and a long enough list yields exactly the count asked
  // for.
  EXPECT_EQ(generated(filter_of({"en"}, 1)).size(), 1u);
  EXPECT_EQ(generated(filter_of({"en"}, 100)).size(), 100u);
}

TEST(NamesGenerate, FollowsEachCulturesOrderAndNumberOfFamilyNames) {
  for (const auto& name : generated(filter_of({"jv"}))) {
    EXPECT_EQ(name.order, NameOrder::Single);
    EXPECT_EQ(name.culture, "jv");
    ASSERT_EQ(name.parts.size(), 1u);
    EXPECT_EQ(name.parts[0].kind, NamePartKind::Single);
    EXPECT_EQ(name.display, name.parts[0].text);
  }
  for (const auto& name : generated(filter_of({"es"}))) {
    EXPECT_EQ(name.order, NameOrder::GivenFamily);
    // One given name and the two family names that Spanish has in the data.
    ASSERT_EQ(name.parts.size(), 3u) << name.display;
    EXPECT_EQ(name.parts[0].kind, NamePartKind::Given);
    EXPECT_EQ(name.parts[1].kind, NamePartKind::Family);
    EXPECT_NE(name.parts[1].text, name.parts[2].text) << "two family names of one person differ";
    EXPECT_EQ(name.display, joined(name.parts));
  }
  for (const auto& name : generated(filter_of({"ja"}))) {
    EXPECT_EQ(name.order, NameOrder::FamilyGiven);
    ASSERT_EQ(name.parts.size(), 2u);
    EXPECT_EQ(name.parts[0].kind, NamePartKind::Family);
    EXPECT_EQ(name.parts[1].kind, NamePartKind::Given);
    EXPECT_TRUE(name.parts[0].native && name.parts[1].native) << name.display;
  }
  std::set<std::string> cultures;
  // 100 is the largest count allowed, and with the seed fixed the set of cultures drawn is the
  // same on each run.
  for (const auto& name : generated(filter_of({}, 100))) cultures.insert(name.culture);
  EXPECT_EQ(cultures.size(), 9u) << "an empty list draws from every culture";
}

TEST(NamesGenerate, MixesOnlyWhenTwoCulturesCanBeMixed) {
  auto mixed = filter_of({"en", "jv"});
  mixed.mix = true;
  // Only "en" can take part in a mix here, so the flag must change nothing: the same seed gives
  // the same list as without it.
  EXPECT_EQ(generated(mixed), generated(filter_of({"en", "jv"}))) << "jv has no given and family lists";

  auto en_ja = filter_of({"ja", "en"}, 30);
  en_ja.mix = true;
  for (const auto& name : generated(en_ja)) {
    EXPECT_TRUE(name.culture == "en+ja" || name.culture == "ja+en") << name.culture;
    // Parts are stored in the order they are shown, so the place of the given name depends on the
    // order of the name.
    const NamePart& given = name.order == NameOrder::FamilyGiven ? name.parts[1] : name.parts[0];
    const NamePart& family = name.order == NameOrder::FamilyGiven ? name.parts[0] : name.parts[1];
    EXPECT_EQ(given.kind, NamePartKind::Given);
    EXPECT_NE(given.culture, family.culture);
    // The label puts the culture of the given name first, however the name is shown. An English
    // given name with a Japanese family name is "en+ja" and is shown family name first, because
    // the culture of the family name sets the order.
    EXPECT_EQ(name.culture, given.culture + "+" + family.culture);
    EXPECT_EQ(name.order, family.culture == "ja" ? NameOrder::FamilyGiven : NameOrder::GivenFamily);
  }
}

TEST(NamesGenerate, RepeatsWithASeedAndKeepsDuplicatesOut) {
  // A culture named twice counts once and gets no larger share of the draw.
  EXPECT_EQ(generated(filter_of({"en", "en"})), generated(filter_of({"en"})));
  // With a seed set, neither the order of the cultures nor the time (1 against 999) changes the
  // result.
  EXPECT_EQ(generated(filter_of({"ko", "zh"}), 1), generated(filter_of({"zh", "ko"}), 999));
  EXPECT_NE(generated(filter_of({"en"}, 20, std::nullopt), 1), generated(filter_of({"en"}, 20, std::nullopt), 2));

  auto rare = filter_of({"su"}, 100);
  rare.gender = GenderFilter::Female;
  rare.commonness = Commonness::Rare;
  const auto names = generated(rare);
  // Sundanese has 75 names that are not marked male, and the rarer half holds 38. The list
  // therefore comes back shorter than the 100 asked for, without repeats, and the lower bound
  // leaves room for a few names that were never drawn.
  EXPECT_LE(names.size(), 38u);
  EXPECT_GT(names.size(), 30u);
  std::set<std::string> displays;
  for (const auto& n : names) {
    EXPECT_TRUE(displays.insert(n.display).second) << n.display;
    EXPECT_NE(n.gender, NameGender::Male);
  }
}

TEST(NamesGenerate, HonoursGenderAndFixedParts) {
  auto women = filter_of({"en", "ar"}, 100);
  women.gender = GenderFilter::Female;
  // Gathered over the whole list, because a single name may just as well be marked Female.
  bool either_seen = false;
  for (const auto& name : generated(women)) {
    EXPECT_NE(name.gender, NameGender::Male) << name.display;
    either_seen = either_seen || name.gender == NameGender::Either;
  }
  EXPECT_TRUE(either_seen) << "names marked u serve a woman too";

  auto fixed = filter_of({"en"}, 5);
  // The given name comes first in FixedParts and the family name second; std::nullopt leaves that
  // part to be drawn.
  fixed.fixed = FixedParts{NamePart{NamePartKind::Given, "Zebedee", std::nullopt, "en"}, std::nullopt};
  for (const auto& name : generated(fixed)) {
    EXPECT_EQ(name.parts[0].text, "Zebedee");
    EXPECT_EQ(name.gender, NameGender::Either) << "a fixed given name not in the list";
  }
  // The filter is used again with its count and seed, so the culture has to be changed along with
  // the fixed part.
  fixed.fixed = FixedParts{std::nullopt, NamePart{NamePartKind::Family, "Tanaka", "田中", "ja"}};
  fixed.cultures = {"ja"};
  for (const auto& name : generated(fixed)) {
    // Japanese puts the family name first, so the fixed part is at index 0, and its native form
    // and culture come through unchanged.
    EXPECT_EQ(name.parts[0], (NamePart{NamePartKind::Family, "Tanaka", "田中", "ja"}));
    EXPECT_NE(name.gender, NameGender::Either) << name.display << " takes its given name's gender";
  }
}

}  // namespace
}  // namespace vorin
