#pragma once
// Standard base64 (the original alphabet, with "=" padding).

#include <optional>
#include <string>
#include <string_view>

namespace vorin {

std::string base64_encode(std::string_view bytes);
// The bytes of padded standard base64 text; none for anything else.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace vorin
