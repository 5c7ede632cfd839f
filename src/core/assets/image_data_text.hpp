#pragma once
// Picture bytes sent by the front end as text: plain base64 or a data URL.

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vorin {

// Trimmed; after "data:" the part after the first "base64," (or all of it when
// there is none); then standard base64 with its padding. Anything else is the
// refusal "the image data is broken (not base64)".
Result<std::string> decode_image_data(std::string_view text);

}  // namespace vorin
