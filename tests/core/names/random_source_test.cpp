/*
 * Pins exact outputs and state steps, so a given starting state must keep producing the same
 * draws.
 */
#include "core/names/random_source.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

TEST(RandomSource, FollowsTheSplitMix64SequenceFromStateZero) {
  RandomSource source{0};
  EXPECT_EQ(random_next(source), 0xe220a8397b1dcdafULL);
  EXPECT_EQ(random_next(source), 0x6e789e6aa1b965f4ULL);
  EXPECT_EQ(random_next(source), 0x06c45d188009454fULL);
}

TEST(RandomSource, BelowScalesOneStepByTheHighHalfOfTheProduct) {
  RandomSource source{0};
  // The first step from state 0 gives 0xe220..., about 0.883 of 2^64; times 100 that leaves 88 in
  // the high half.
  EXPECT_EQ(random_below(source, 100), 88u);
  EXPECT_EQ(source.state, 0x9e3779b97f4a7c15ULL);

  RandomSource zero{5};
  EXPECT_EQ(random_below(zero, 0), 0u);
  EXPECT_NE(zero.state, 5u) << "a bound of 0 still takes its step";
}

}  // namespace
}  // namespace vorin
