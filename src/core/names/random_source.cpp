/*
 * Steps a 64-bit counter and mixes its bits into the number answered, so the counter is the only
 * state.
 */
#include "core/names/random_source.hpp"

namespace vorin {

std::uint64_t random_next(RandomSource& source) {
  source.state += 0x9e3779b97f4a7c15ULL;
  std::uint64_t z = source.state;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t random_below(RandomSource& source, std::uint64_t bound) {
  const unsigned __int128 product = static_cast<unsigned __int128>(random_next(source)) * bound;
  // For a bound of 6, a draw of 2^63 gives 6 * 2^63 / 2^64 = 3.
  return static_cast<std::uint64_t>(product >> 64);
}

}  // namespace vorin
