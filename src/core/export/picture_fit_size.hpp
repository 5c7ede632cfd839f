#pragma once
// The size at which the DOCX and PDF writers set a picture: 150 pixels to the
// inch, no wider than the area and no taller than 0.6 of its height.

#include <cstdint>

namespace vorin {

struct PointSize {
  double width = 0;
  double height = 0;
  bool operator==(const PointSize&) const = default;
};

// `width`, `height` in pixels; `area_width`, `area_height` in points.
PointSize picture_fit_size(std::uint32_t width, std::uint32_t height, double area_width, double area_height);

}  // namespace vorin
