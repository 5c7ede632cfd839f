#pragma once
// Standard base64 (the original alphabet, with "=" padding).

#include <string>
#include <string_view>

namespace vorin {

std::string base64_encode(std::string_view bytes);

}  // namespace vorin
