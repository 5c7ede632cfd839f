/*
 * Binary search finds the pair that governs a position, so the map must ascend by `from`.
 */
#include "core/search/map_offset.hpp"

#include <algorithm>

namespace vorin {

std::size_t map_offset(std::span<const OffsetPair> map, std::size_t position) {
  if (map.empty()) return position;
  auto after = std::upper_bound(map.begin(), map.end(), position,
                                [](std::size_t pos, const OffsetPair& pair) { return pos < pair.from; });
  const OffsetPair& pair = after == map.begin() ? map.front() : *(after - 1);
  if (position >= pair.from) return position - pair.from + pair.to;
  // With a first pair (5, 2), position 4 gives 1, and position 1 gives 0 instead of wrapping.
  const std::size_t back = pair.from - position;
  return back > pair.to ? 0 : pair.to - back;
}

}  // namespace vorin
