#include "core/ai/model_prices.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

TEST(ModelPrices, CostsAreDollarsRoundedToAMillionth) {
  struct Case {
    std::uint64_t input, output;
    CatPrices prices;
    double dollars;
  };
  const Case cases[] = {
      {10000, 1500, {3, 15}, 0.0525},
      {1234567, 0, {0.15, 0}, 0.185185},  // 0.18518505
      {0, 7654321, {0, 0.6}, 4.592593},   // 4.5925926
      {1, 1, {0.0001, 0.0001}, 0},
      {0, 0, {3, 15}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(cost_usd_of(c.prices, c.input, c.output), c.dollars) << c.input << " " << c.output;
  }
}

}  // namespace
}  // namespace vorin
