/*
 * Reads a WebP picture's size and decodes still pictures to RGBA through libwebp. The decode reads
 * the features itself, so that size, animation and the pixel limit are settled before the pixel
 * buffer is allocated, and libwebp then writes straight into that buffer.
 */
#include <webp/decode.h>

#include "platform/picture/picture_codecs.hpp"

namespace vorin::picture_codecs {
namespace {

const std::uint8_t* data_of(std::string_view bytes) { return reinterpret_cast<const std::uint8_t*>(bytes.data()); }

}  // namespace

std::optional<HeaderSize> webp_header_size(std::string_view bytes) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data_of(bytes), bytes.size(), &features) != VP8_STATUS_OK) return std::nullopt;
  if (features.width <= 0 || features.height <= 0) return std::nullopt;
  return HeaderSize{static_cast<std::uint32_t>(features.width), static_cast<std::uint32_t>(features.height)};
}

std::optional<Picture> webp_decode(std::string_view bytes, std::uint64_t max_pixels) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data_of(bytes), bytes.size(), &features) != VP8_STATUS_OK) return std::nullopt;
  // Animated files are refused here, though webp_header_size still reports their size; the simple
  // decoding call below handles single images only.
  if (features.width <= 0 || features.height <= 0 || features.has_animation) return std::nullopt;
  const std::uint64_t count = static_cast<std::uint64_t>(features.width) * static_cast<std::uint64_t>(features.height);
  if (count > max_pixels) return std::nullopt;
  Picture picture;
  picture.width = static_cast<std::uint32_t>(features.width);
  picture.height = static_cast<std::uint32_t>(features.height);
  picture.channels = 4;
  picture.has_alpha = features.has_alpha != 0;
  picture.pixels.resize(static_cast<std::size_t>(count) * 4);
  // WebP canvas widths stop at 2^24, so the stride is at most 67108864 and fits an int.
  const int stride = features.width * 4;
  if (WebPDecodeRGBAInto(data_of(bytes), bytes.size(), picture.pixels.data(), picture.pixels.size(), stride) ==
      nullptr)
    return std::nullopt;
  return picture;
}

}  // namespace vorin::picture_codecs
