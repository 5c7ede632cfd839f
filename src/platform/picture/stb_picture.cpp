/*
 * Reads a picture's size from memory and decodes it to four-channel pixels through stb_image.
 * Decoding starts from the size in the header, so the pixel limit and the JPEG and PNG checks are
 * settled before stb_image sets aside memory for the pixels. The result is copied out of stb's
 * buffer into the returned Picture.
 */
#include <cstdlib>
#include <memory>

#include <stb/stb_image.h>

#include "platform/picture/jpeg_tables_check.hpp"
#include "platform/picture/picture_codecs.hpp"
#include "platform/picture/png_data_check.hpp"

namespace vorin::picture_codecs {
namespace {

// stb_image takes lengths as int, so a larger size would not survive the casts below.
bool fits_int(std::string_view bytes) { return bytes.size() <= static_cast<std::size_t>(INT32_MAX); }

const stbi_uc* data_of(std::string_view bytes) { return reinterpret_cast<const stbi_uc*>(bytes.data()); }

}  // namespace

std::optional<HeaderSize> stb_header_size(std::string_view bytes) {
  if (!fits_int(bytes)) return std::nullopt;
  int width = 0, height = 0, comp = 0;
  if (!stbi_info_from_memory(data_of(bytes), static_cast<int>(bytes.size()), &width, &height, &comp))
    return std::nullopt;
  if (width <= 0 || height <= 0) return std::nullopt;
  return HeaderSize{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

std::optional<Picture> stb_decode(std::string_view bytes, std::uint64_t max_pixels) {
  const auto header = stb_header_size(bytes);
  // Multiplied in 64 bits: 65536 by 65536 would wrap to 0 in 32 and pass the limit.
  if (!header || static_cast<std::uint64_t>(header->width) * header->height > max_pixels) return std::nullopt;
  if (!jpeg_tables_are_defined(bytes) || !png_data_fits(bytes)) return std::nullopt;
  int width = 0, height = 0, comp = 0;
  // The 4 asks for RGBA output, while comp still reports the file's own channel count.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(data_of(bytes), static_cast<int>(bytes.size()), &width, &height, &comp, 4),
      stbi_image_free);
  // The copy length below comes from the header's size, so a different decoded size would read
  // outside stb's buffer.
  if (!pixels || static_cast<std::uint32_t>(width) != header->width ||
      static_cast<std::uint32_t>(height) != header->height)
    return std::nullopt;
  Picture picture;
  picture.width = header->width;
  picture.height = header->height;
  picture.channels = 4;
  const std::size_t length = static_cast<std::size_t>(picture.width) * picture.height * 4;
  picture.pixels.assign(pixels.get(), pixels.get() + length);
  picture.has_alpha = comp == 2 || comp == 4;
  return picture;
}

}  // namespace vorin::picture_codecs
