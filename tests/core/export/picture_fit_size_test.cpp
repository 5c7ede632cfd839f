#include <gtest/gtest.h>

#include "core/export/picture_fit_size.hpp"

namespace vorin {
namespace {

TEST(PictureFitSize, Cases) {
  struct Case { uint32_t w, h; double area_w, area_h, width, height; };
  for (const Case& c : std::vector<Case>{
           {1500, 1000, 300, 500, 300, 200},  // limited by the width
           {300, 3000, 400, 500, 30, 300},    // limited by 0.6 of the height
           {100, 100, 400, 500, 48, 48},      // natural size at 150 pixels per inch
           {0, 100, 400, 500, 0, 0},
           {100, 0, 400, 500, 0, 0},
       }) {
    PrintedSize size = picture_fit_size(c.w, c.h, c.area_w, c.area_h);
    EXPECT_DOUBLE_EQ(size.width, c.width) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(size.height, c.height) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace vorin
