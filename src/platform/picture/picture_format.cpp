/*
 * Tells a picture's format from its leading signature bytes and reads its size through the header
 * reader for that format. A matching signature only picks the reader, which can still find no
 * size.
 */
#include "platform/picture/picture_format.hpp"

#include "platform/picture/picture_codecs.hpp"

namespace vorin {

std::optional<PictureFormat> guess_picture_format(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return PictureFormat::Png;
  if (bytes.starts_with("\xff\xd8\xff")) return PictureFormat::Jpeg;
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return PictureFormat::Gif;
  // RIFF is a general container: its bytes 4 to 7 hold a length, and the kind of content follows
  // at byte 8.
  if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") return PictureFormat::Webp;
  // The lengths are explicit because a plain literal would end at its zero byte, leaving just "MM"
  // for the second.
  if (bytes.starts_with(std::string_view("II*\0", 4)) || bytes.starts_with(std::string_view("MM\0*", 4)))
    return PictureFormat::Tiff;
  if (bytes.starts_with("BM")) return PictureFormat::Bmp;
  return std::nullopt;
}

std::optional<PictureSize> image_dimensions(std::string_view bytes) {
  const auto format = guess_picture_format(bytes);
  if (!format) return std::nullopt;
  std::optional<picture_codecs::HeaderSize> size;
  switch (*format) {
    case PictureFormat::Webp: size = picture_codecs::webp_header_size(bytes); break;
    case PictureFormat::Tiff: size = picture_codecs::tiff_header_size(bytes); break;
    default: size = picture_codecs::stb_header_size(bytes); break;
  }
  if (!size) return std::nullopt;
  return PictureSize{*format, size->width, size->height};
}

}  // namespace vorin
