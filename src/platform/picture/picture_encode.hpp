#pragma once
// Encoding a picture as PNG or JPEG. Failures carry the encoder's text.

#include <string>

#include "base/result.hpp"
#include "platform/picture/picture.hpp"

namespace vorin {

struct PictureEncodeError {
  std::string text;  // the encoder's own words
};

Result<std::string, PictureEncodeError> encode_png(const Picture& picture);
// `quality` 1 to 100; the alpha samples of an RGBA picture are dropped.
Result<std::string, PictureEncodeError> encode_jpeg(const Picture& picture, int quality);

}  // namespace vorin
