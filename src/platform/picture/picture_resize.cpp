/*
 * Scales a picture to a new size with stb_image_resize, keeping its channel count and alpha flag.
 * Empty or oversized dimensions give none before anything is allocated.
 */
#include "platform/picture/picture_resize.hpp"

#include <climits>

#include <stb/stb_image_resize.h>

namespace vorin {

std::optional<Picture> resize_catmull_rom(const Picture& picture, std::uint32_t width, std::uint32_t height) {
  if (width == 0 || height == 0 || picture.width == 0 || picture.height == 0) return std::nullopt;
  // Keeps the row strides, up to four bytes a pixel, within the library's int parameters.
  if (width > INT_MAX / 4 || height > INT_MAX || picture.width > INT_MAX / 4 || picture.height > INT_MAX)
    return std::nullopt;
  Picture out;
  out.width = width;
  out.height = height;
  out.channels = picture.channels;
  out.has_alpha = picture.has_alpha;
  out.pixels.resize(static_cast<std::size_t>(width) * height * picture.channels);
  // Naming the alpha sample makes the filter weight colours by it, so hidden colours of
  // transparent pixels do not bleed into edges.
  const int alpha_channel = picture.channels == 4 ? 3 : STBIR_ALPHA_CHANNEL_NONE;
  const int ok = stbir_resize_uint8_generic(
      picture.pixels.data(), static_cast<int>(picture.width), static_cast<int>(picture.height),
      static_cast<int>(picture.width) * picture.channels, out.pixels.data(), static_cast<int>(width),
      static_cast<int>(height), static_cast<int>(width) * picture.channels, picture.channels, alpha_channel, 0,
      STBIR_EDGE_CLAMP, STBIR_FILTER_CATMULLROM, STBIR_COLORSPACE_LINEAR, nullptr);
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace vorin
