/*
 * Decides whether incoming bytes can be stored as a picture and in which form. The checks run from
 * cheap to costly: length, leading bytes, dimensions, then a full decode. A picture within the
 * limits and in a kept format is stored byte for byte; others are fitted to the size limit and
 * encoded as PNG or JPEG. Either way the file name carries the hash of the bytes that came in.
 */
#include "core/assets/asset_prepare.hpp"

#include <algorithm>
#include <array>

#include "core/assets/asset_name.hpp"
#include "core/values/content_hash.hpp"
#include "core/assets/picture_fit.hpp"
#include "core/assets/picture_refusal.hpp"
#include "platform/picture/picture_decode.hpp"
#include "platform/picture/picture_encode.hpp"
#include "platform/picture/picture_resize.hpp"
#include "platform/unicode/char_properties.hpp"
#include "base/utf8.hpp"

namespace vorin {
namespace {

constexpr std::size_t kSvgSniffBytes = 1024;

// "ftyp" stands at bytes 4 to 7 and the major brand at 8 to 11, so at least 12 bytes are needed.
// Compatible brands listed after it are not looked at.
bool is_heic(std::string_view bytes) {
  static constexpr std::array<std::string_view, 7> kBrands = {"heic", "heix", "hevc", "heim",
                                                              "heis", "mif1", "msf1"};
  if (bytes.size() <= 11 || bytes.substr(4, 4) != "ftyp") return false;
  return std::find(kBrands.begin(), kBrands.end(), bytes.substr(8, 4)) != kBrands.end();
}

// The first character after byte order marks and white space must be "<", but "<svg" may follow
// later within the sniffed part, so an XML declaration or a comment can come first.
bool looks_like_svg(std::string_view bytes) {
  // Lossy, because the cut at 1024 bytes may split a character.
  const std::string text = lossy_utf8(bytes.substr(0, kSvgSniffBytes));
  std::size_t at = 0;
  while (text.compare(at, 3, "\xEF\xBB\xBF") == 0) at += 3;
  while (at < text.size()) {
    char32_t c = 0;
    const std::size_t length = decode_utf8(text, at, c);
    if (length == 0 || !is_white_space(c)) break;
    at += length;
  }
  return at < text.size() && text[at] == '<' && text.find("<svg", at) != std::string::npos;
}

// Called only for formats keeps_bytes accepts, so the default stands for PNG.
std::string_view kept_extension(PictureFormat format) {
  switch (format) {
    case PictureFormat::Jpeg: return "jpg";
    case PictureFormat::Gif: return "gif";
    default: return "png";
  }
}

// `length` is the size of the encoded file, not of the pixels. Both limits are inclusive, and
// passing only one is not enough.
bool keeps_bytes(PictureFormat format, const Picture& picture, std::size_t length) {
  const bool kept_format =
      format == PictureFormat::Png || format == PictureFormat::Jpeg || format == PictureFormat::Gif;
  return kept_format && std::max(picture.width, picture.height) <= kMaxKeptPictureSide &&
         length <= kMaxKeptPictureBytes;
}

}  // namespace

Result<PreparedAsset> prepare_asset_bytes(std::string_view name, std::string_view bytes) {
  if (bytes.empty()) return picture_refusal_error(PictureRefusal::Empty);
  if (bytes.size() > kMaxIncomingPictureBytes) return picture_refusal_error(PictureRefusal::TooLarge);
  if (bytes.starts_with("%PDF")) return picture_refusal_error(PictureRefusal::Pdf);
  // HEIC and SVG are recognised before the dimensions are read, so that they get their own refusal
  // instead of NotAPicture.
  if (is_heic(bytes)) return picture_refusal_error(PictureRefusal::Heic);
  if (looks_like_svg(bytes)) return picture_refusal_error(PictureRefusal::Svg);
  const auto size = image_dimensions(bytes);
  if (!size) return picture_refusal_error(PictureRefusal::NotAPicture);
  // The decoder follows the format found in the bytes; the extension in the name plays no part.
  auto picture = decode_picture(bytes, size->format);
  if (!picture) return picture_refusal_error(PictureRefusal::DoesNotDecode);
  // Taken before any conversion, so the hash does not depend on what the encoder writes.
  const std::string hash = content_hash(bytes);

  PreparedAsset prepared;
  if (keeps_bytes(size->format, *picture, bytes.size())) {
    prepared.extension = kept_extension(size->format);
    prepared.bytes = std::string(bytes);
    prepared.width = picture->width;
    prepared.height = picture->height;
  } else {
    const auto [width, height] = fit_longest_side(picture->width, picture->height);
    // The size can already fit, as with a small picture in a format that isn't kept; it is then
    // only encoded anew.
    if (width != picture->width || height != picture->height) {
      auto resized = resize_catmull_rom(*picture, width, height);
      if (!resized) return picture_refusal_error(PictureRefusal::NotConverted, "the picture can't be resized");
      picture = std::move(resized);
    }
    const bool photo = size->format == PictureFormat::Jpeg || size->format == PictureFormat::Webp ||
                       size->format == PictureFormat::Tiff;
    Result<std::string, PictureEncodeError> encoded = std::string();
    // Transparency is tested before the photo case because JPEG can't store it: a transparent WebP
    // becomes a PNG, an opaque one a JPEG.
    if (picture->has_alpha) {
      prepared.extension = "png";
      encoded = encode_png(*picture);
    } else if (photo) {
      prepared.extension = "jpg";
      encoded = encode_jpeg(*picture, kStoredJpegQuality);
    } else {
      prepared.extension = "png";
      // This moves the pixels out of `picture`, so the lines below use the fitted width and height
      // instead.
      encoded = encode_png(picture_without_alpha(std::move(*picture)));
    }
    if (!encoded) return picture_refusal_error(PictureRefusal::NotConverted, encoded.error().text);
    prepared.bytes = std::move(encoded).value();
    prepared.width = width;
    prepared.height = height;
    prepared.converted = true;
  }
  // Uses the stored form's extension: an opaque "photo.webp" becomes "photo-", 12 hash digits and
  // ".jpg".
  prepared.file_name = asset_file_name(name, hash, prepared.extension);
  return prepared;
}

}  // namespace vorin
