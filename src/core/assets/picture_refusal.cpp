/*
 * Builds the error for a refused picture from a fixed label per code, so the same refusal reads
 * the same wherever it is raised, with room for a detail after it.
 */
#include "core/assets/picture_refusal.hpp"

namespace vorin {

std::string_view picture_refusal_label(PictureRefusal code) {
  // Without a default case, a compiler that warns about unhandled enumerators can point at a new
  // code that has no label.
  switch (code) {
    case PictureRefusal::Empty: return "the file is empty";
    case PictureRefusal::TooLarge: return "the file is over 50 MB";
    case PictureRefusal::Folder: return "a folder isn't an image";
    case PictureRefusal::Pdf: return "PDF files can't be used as images";
    case PictureRefusal::Heic: return "HEIC images aren't supported: save it as JPEG or PNG first";
    case PictureRefusal::Svg: return "SVG images aren't supported";
    case PictureRefusal::NotAPicture: return "not an image Vorin can use (PNG, JPEG, GIF, WebP, BMP or TIFF)";
    case PictureRefusal::DoesNotDecode: return "the image doesn't decode";
    case PictureRefusal::NotConverted: return "the image can't be converted";
    case PictureRefusal::NotBase64: return "the image data is broken (not base64)";
  }
  // Reached only by a value outside the ten enumerators, such as one cast from an integer.
  return "the image doesn't decode";
}

AppError picture_refusal_error(PictureRefusal code, std::optional<std::string_view> detail) {
  std::string message(picture_refusal_label(code));
  // A detail that is present but empty still adds ": ".
  if (detail) {
    message += ": ";
    message += *detail;
  }
  return AppError::invalid(std::move(message));
}

}  // namespace vorin
