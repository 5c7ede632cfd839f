/*
 * Decodes a picture with the codec for its format, then settles has_alpha from the pixels. The
 * format asked for must agree with the signature in the bytes, or no codec is called.
 */
#include "platform/picture/picture_decode.hpp"

#include "platform/picture/picture_codecs.hpp"

namespace vorin {

std::optional<Picture> decode_picture(std::string_view bytes, PictureFormat format, std::uint64_t max_pixels) {
  if (guess_picture_format(bytes) != format) return std::nullopt;
  std::optional<Picture> picture;
  switch (format) {
    case PictureFormat::Webp: picture = picture_codecs::webp_decode(bytes, max_pixels); break;
    case PictureFormat::Tiff: picture = picture_codecs::tiff_decode(bytes, max_pixels); break;
    default: picture = picture_codecs::stb_decode(bytes, max_pixels); break;
  }
  if (!picture) return std::nullopt;
  // A transparent colour (rather than an alpha channel) shows only in the pixels.
  if (!picture->has_alpha)
    for (std::size_t i = 3; i < picture->pixels.size(); i += 4)
      if (picture->pixels[i] != 255) {
        // One alpha sample below 255 is enough; an opaque picture is scanned to its end.
        picture->has_alpha = true;
        break;
      }
  return picture;
}

}  // namespace vorin
