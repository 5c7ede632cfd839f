#pragma once
// The printed size of a picture: 150 pixels per inch, no wider than the
// usable width and no taller than 0.6 of the usable height. Used by the
// writers that lay pictures out on pages.

#include <cstdint>

namespace vorin {

struct PrintedSize {
  double width = 0;   // points
  double height = 0;  // points
};

// w, h: the picture in pixels; area_width, area_height: the usable area in points.
PrintedSize picture_fit_size(uint32_t w, uint32_t h, double area_width, double area_height);

}  // namespace vorin
