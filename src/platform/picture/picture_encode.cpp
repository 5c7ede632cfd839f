/*
 * Writes pictures as PNG or JPEG into a string through stb_image_write. Both encoders first check
 * that the size, channels and pixel buffer agree, because the library reads the buffer by the
 * given dimensions alone.
 */
#include "platform/picture/picture_encode.hpp"

#include <climits>

#include <stb/stb_image_write.h>

namespace vorin {
namespace {

// The library may deliver the output in several pieces, so each is appended to the string passed
// as `context`.
void append_to(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// The width limit keeps the row stride, up to four bytes a pixel, within an int.
bool encodable(const Picture& picture) {
  return picture.width > 0 && picture.height > 0 && picture.width <= INT_MAX / 4 && picture.height <= INT_MAX &&
         (picture.channels == 3 || picture.channels == 4) &&
         picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height * picture.channels;
}

}  // namespace

Result<std::string, PictureEncodeError> encode_png(const Picture& picture) {
  if (!encodable(picture)) return PictureEncodeError{"PNG encoder: the picture has no usable size"};
  std::string out;
  const int w = static_cast<int>(picture.width);
  if (!stbi_write_png_to_func(append_to, &out, w, static_cast<int>(picture.height), picture.channels,
                              picture.pixels.data(), w * picture.channels))
    return PictureEncodeError{"PNG encoder failed"};
  return out;
}

Result<std::string, PictureEncodeError> encode_jpeg(const Picture& picture, int quality) {
  if (!encodable(picture)) return PictureEncodeError{"JPEG encoder: the picture has no usable size"};
  // JPEG stores each dimension in 16 bits.
  if (picture.width > 65535 || picture.height > 65535) return PictureEncodeError{"JPEG encoder: the picture is too large"};
  // An RGB copy, so the channel count given below can be a fixed 3.
  const Picture rgb = picture_without_alpha(picture);
  std::string out;
  if (!stbi_write_jpg_to_func(append_to, &out, static_cast<int>(rgb.width), static_cast<int>(rgb.height), 3,
                              rgb.pixels.data(), quality))
    return PictureEncodeError{"JPEG encoder failed"};
  return out;
}

}  // namespace vorin
