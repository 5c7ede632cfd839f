/*
 * Checks how a name is drawn by commonness. commonness_slice ranks a list by weight and returns
 * the part asked for, and weighted_pick draws one entry of that slice with a RandomSource.
 * gender_matches is the separate test of whether a name suits the gender wanted. Slices hold
 * pointers to the names, so the vector behind them has to outlive the slice and the picked name.
 */
#include "core/names/name_pick.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace vorin {
namespace {

// "c" and "d" share the weight 30, with "c" first, and "e" has weight 0. The slice test turns on
// this tie and this zero.
std::vector<Name> five_names() {
  // Out of weight order on purpose: the slice ranks them itself.
  return {{"c", {}, {}, 30}, {"a", {}, {}, 50}, {"e", {}, {}, 0}, {"b", {}, {}, 40}, {"d", {}, {}, 30}};
}

// The pointers lead into the caller's vector and hold only as long as it lives and is not resized.
std::vector<const Name*> refs(const std::vector<Name>& names) {
  std::vector<const Name*> out;
  for (const auto& n : names) out.push_back(&n);
  return out;
}

std::vector<std::pair<std::string, std::uint64_t>> texts(const std::vector<WeightedName>& sliced) {
  std::vector<std::pair<std::string, std::uint64_t>> out;
  for (const auto& w : sliced) out.emplace_back(w.name->t, w.weight);
  return out;
}

TEST(CommonnessSlice, TakesTheRankedPartOfTheList) {
  const auto names = five_names();
  using Rows = std::vector<std::pair<std::string, std::uint64_t>>;
  // Five names split into 5 / 2 = 2 common ones and the 3 that remain. The common half keeps its
  // weights, while in the rare half "c" counts 1 instead of 30.
  EXPECT_EQ(texts(commonness_slice(refs(names), Commonness::Common)), (Rows{{"a", 50}, {"b", 40}}));
  EXPECT_EQ(texts(commonness_slice(refs(names), Commonness::Rare)), (Rows{{"c", 1}, {"d", 1}, {"e", 1}}))
      << "equal weights keep their order; the rarer half is uniform";
  EXPECT_EQ(texts(commonness_slice(refs(names), Commonness::Any)),
            (Rows{{"a", 50}, {"b", 40}, {"c", 30}, {"d", 30}, {"e", 1}}))
      << "a weight of 0 counts as 1";

  // Half of one name rounds down to none, so a plain split would leave the common slice empty.
  // Each setting has to return the single name.
  const std::vector<Name> one{{"only", {}, {}, 7}};
  for (auto c : {Commonness::Common, Commonness::Any, Commonness::Rare}) {
    ASSERT_EQ(commonness_slice(refs(one), c).size(), 1u);
  }
  EXPECT_TRUE(commonness_slice({}, Commonness::Common).empty());
}

TEST(WeightedPick, DrawsOnlyFromTheSliceAndTakesNoStepWhenEmpty) {
  const auto names = five_names();
  // The fixed seed gives the same 3000 draws on every run, so the count check below cannot fail by
  // chance now and then.
  RandomSource source{42};
  std::set<std::string> common;
  std::map<std::string, int> rare;
  for (int i = 0; i < 3000; ++i) {
    common.insert(weighted_pick(source, commonness_slice(refs(names), Commonness::Common))->t);
    rare[weighted_pick(source, commonness_slice(refs(names), Commonness::Rare))->t]++;
  }
  EXPECT_EQ(common, (std::set<std::string>{"a", "b"}));
  ASSERT_EQ(rare.size(), 3u);
  // With equal weights each of the three names is expected about 1000 times in 3000 draws, so 850
  // leaves a margin of 150.
  for (const auto& [text, times] : rare) EXPECT_GT(times, 850) << text << " is drawn about a third of the time";

  RandomSource untouched{9};
  EXPECT_EQ(weighted_pick(untouched, {}), nullptr);
  // Drawing from an empty slice must not advance the source, or the later draws of the same seed
  // would shift.
  EXPECT_EQ(untouched.state, 9u);
}

TEST(GenderMatches, AMissingGenderServesBothSexes) {
  struct Row {
    std::optional<NameGender> g;
    GenderFilter wanted;
    bool matches;
  };
  // Only the two pairs of opposite sexes fail. Either and a missing gender pass every filter they
  // are tried with.
  const Row rows[] = {
      {NameGender::Male, GenderFilter::Male, true},     {NameGender::Male, GenderFilter::Female, false},
      {NameGender::Female, GenderFilter::Male, false},  {NameGender::Female, GenderFilter::Female, true},
      {NameGender::Either, GenderFilter::Male, true},   {NameGender::Either, GenderFilter::Female, true},
      {std::nullopt, GenderFilter::Male, true},         {std::nullopt, GenderFilter::Female, true},
      {NameGender::Male, GenderFilter::Any, true},      {NameGender::Female, GenderFilter::Any, true},
  };
  for (const auto& row : rows) EXPECT_EQ(gender_matches(row.g, row.wanted), row.matches);
}

}  // namespace
}  // namespace vorin
