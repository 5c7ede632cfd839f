#pragma once
// Carrying a position found in a derived text back to the text it was derived
// from. The offset map lists, in ascending `from` order, positions of the
// derived text (`from`) and the positions of the source text they stand for
// (`to`); between two pairs the texts run alongside each other.

#include <cstddef>
#include <span>
#include <vector>

namespace vorin {

struct OffsetPair {
  std::size_t from = 0;
  std::size_t to = 0;
  bool operator==(const OffsetPair&) const = default;
};

using OffsetMap = std::vector<OffsetPair>;

// position − from + to of the last pair whose `from` is at most `position`;
// the first pair when none is; `position` itself when the map is empty. A
// position before the first pair that would land before the start of the
// source text gives 0.
std::size_t map_offset(std::span<const OffsetPair> map, std::size_t position);

}  // namespace vorin
