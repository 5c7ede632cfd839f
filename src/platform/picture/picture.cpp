/*
 * Repacks RGBA samples as RGB, copying the colours unchanged with no blending against a
 * background.
 */
#include "platform/picture/picture.hpp"

#include <cstddef>

namespace vorin {

Picture picture_without_alpha(Picture picture) {
  if (picture.channels != 4) return picture;
  // Widened before multiplying, so the product is not computed in 32 bits where size_t is larger.
  const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
  std::vector<std::uint8_t> rgb(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    rgb[i * 3] = picture.pixels[i * 4];
    rgb[i * 3 + 1] = picture.pixels[i * 4 + 1];
    rgb[i * 3 + 2] = picture.pixels[i * 4 + 2];
  }
  picture.pixels = std::move(rgb);
  picture.channels = 3;
  picture.has_alpha = false;
  return picture;
}

}  // namespace vorin
