/*
 * Shrinks both sides by one factor so that the longer lands on the limit, and never enlarges a
 * picture.
 */
#include "core/assets/picture_fit.hpp"

#include <algorithm>
#include <cmath>

namespace vorin {

std::uint32_t scale_dimension(std::uint32_t limit, std::uint32_t side, std::uint32_t longest) {
  if (longest == 0) return 1;
  const double scaled = std::round(static_cast<double>(limit) * static_cast<double>(side) / longest);
  const double clamped = std::clamp(scaled, 0.0, 4294967295.0);
  // With a limit of 3200, the short side of 10000 by 1 scales to 0.32 and rounds to 0, so it is
  // raised to 1.
  return std::max<std::uint32_t>(static_cast<std::uint32_t>(clamped), 1);
}

std::pair<std::uint32_t, std::uint32_t> fit_longest_side(std::uint32_t width, std::uint32_t height,
                                                         std::uint32_t limit) {
  const std::uint32_t longest = std::max(width, height);
  if (longest <= limit) return {width, height};
  // 6400 by 3000 becomes 3200 by 1500.
  return {scale_dimension(limit, width, longest), scale_dimension(limit, height, longest)};
}

}  // namespace vorin
