#pragma once
// Fitting a picture's size inside a limit on its longer side.

#include <cstdint>
#include <utility>

namespace vorin {

// Longer sides of stored pictures that were converted.
inline constexpr std::uint32_t kStoredPictureSide = 3200;

// limit * side / longest in double precision, rounded half away from zero,
// clamped to the 32-bit range, at least 1.
std::uint32_t scale_dimension(std::uint32_t limit, std::uint32_t side, std::uint32_t longest);

// Both sides as they are when the longer is at most `limit`; else both scaled.
std::pair<std::uint32_t, std::uint32_t> fit_longest_side(std::uint32_t width, std::uint32_t height,
                                                         std::uint32_t limit = kStoredPictureSide);

}  // namespace vorin
