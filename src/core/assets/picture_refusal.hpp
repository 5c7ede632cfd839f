#pragma once
// Why an incoming picture is refused: ten fixed labels, each the message of an
// `invalid` error, optionally followed by ": " and a detail.

#include <optional>
#include <string>
#include <string_view>

#include "base/app_error.hpp"

namespace vorin {

enum class PictureRefusal {
  Empty = 0,          // "the file is empty"
  TooLarge = 1,       // "the file is over 50 MB"
  Folder = 2,         // "a folder isn't an image"
  Pdf = 3,            // "PDF files can't be used as images"
  Heic = 4,           // "HEIC images aren't supported: save it as JPEG or PNG first"
  Svg = 5,            // "SVG images aren't supported"
  NotAPicture = 6,    // "not an image Vorin can use (PNG, JPEG, GIF, WebP, BMP or TIFF)"
  DoesNotDecode = 7,  // "the image doesn't decode"
  NotConverted = 8,   // "the image can't be converted" (detail: the encoder's text)
  NotBase64 = 9,      // "the image data is broken (not base64)"
};

std::string_view picture_refusal_label(PictureRefusal code);

// `invalid` with the label, or the label, ": " and the detail.
AppError picture_refusal_error(PictureRefusal code, std::optional<std::string_view> detail = std::nullopt);

}  // namespace vorin
