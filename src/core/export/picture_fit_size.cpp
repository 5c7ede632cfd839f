#include "core/export/picture_fit_size.hpp"

#include <cmath>

namespace vorin {

PointSize picture_fit_size(std::uint32_t width, std::uint32_t height, double area_width, double area_height) {
  if (width == 0 || height == 0) return {};
  const double natural = 72.0 * width / 150.0;
  PointSize size;
  size.width = (std::isnan(natural) || area_width < natural) ? area_width : natural;
  size.height = size.width * height / width;
  if (size.height > 0.6 * area_height) {
    size.height = 0.6 * area_height;
    size.width = width * 0.6 * area_height / height;
  }
  return size;
}

}  // namespace vorin
