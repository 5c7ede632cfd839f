#pragma once
// A small repeatable random source (SplitMix64): the same starting state
// always yields the same sequence, so a seeded draw can be made again.

#include <cstdint>

namespace vorin {

struct RandomSource {
  std::uint64_t state = 0;
};

// Advances the state and answers the next number of the sequence.
std::uint64_t random_next(RandomSource& source);

// One step, scaled into [0, bound) by the high half of the 128-bit product;
// a bound of 0 gives 0.
std::uint64_t random_below(RandomSource& source, std::uint64_t bound);

}  // namespace vorin
