/*
 * Checks the rule by which map_offset carries a position across an OffsetMap of from/to pairs: the
 * chosen pair's target, plus the distance from that pair.
 */
#include "core/search/map_offset.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

struct MapOffsetCase {
  const char* name;
  OffsetMap map;
  std::size_t position;
  std::size_t expected;
};

TEST(MapOffset, CarriesPositionsThroughTheLastPairAtOrBeforeThem) {
  const OffsetMap spans{{0, 0}, {10, 14}, {20, 30}};
  // Position 15 is 5 past {10, 14}, giving 19; position 2 is 2 before {4, 10}, giving 8.
  const MapOffsetCase cases[] = {
      {"empty map keeps the position", {}, 7, 7},
      {"inside the first run", spans, 5, 5},
      {"exactly on a pair", spans, 10, 14},
      {"between two pairs", spans, 15, 19},
      {"past the last pair", spans, 25, 35},
      {"before the first pair uses the first", {{4, 10}}, 2, 8},
      {"before the first pair never goes below zero", {{4, 1}}, 0, 0},
      {"equal from values take the last of them", {{3, 3}, {3, 9}}, 5, 11},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(map_offset(c.map, c.position), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace vorin
