/*
 * Scales a picture to its printed size, keeping its proportions; a zero side gives 0 by 0.
 */
#include "core/export/picture_fit_size.hpp"

#include <cmath>

namespace vorin {

PrintedSize picture_fit_size(uint32_t w, uint32_t h, double area_width, double area_height) {
  if (w == 0 || h == 0) return {};
  double natural = 72.0 * w / 150.0;
  double width = (std::isnan(natural) || area_width < natural) ? area_width : natural;
  double height = width * h / w;
  double most = 0.6 * area_height;
  // With 1500 by 3000 pixels in 400 by 600 points, the width is cut from 720 to 400, the height of
  // 800 to 360, and the width again to 180.
  if (height > most) {
    height = most;
    width = w * most / h;
  }
  return {width, height};
}

}  // namespace vorin
