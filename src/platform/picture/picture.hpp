#pragma once
// A decoded picture in memory: 8-bit samples, rows top to bottom without gaps.

#include <cstdint>
#include <vector>

namespace vorin {

struct Picture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int channels = 4;        // 3 (RGB) or 4 (RGBA)
  bool has_alpha = false;  // the file carries transparency (an alpha channel or a transparent colour)
  std::vector<std::uint8_t> pixels;
};

// Drops the alpha samples of an RGBA picture; an RGB picture stays as it is.
Picture picture_without_alpha(Picture picture);

}  // namespace vorin
