#pragma once
// Standard base64 (the original alphabet, with "=" padding), and base64url
// (the URL- and file-safe alphabet) without padding.

#include <optional>
#include <string>
#include <string_view>

namespace vorin {

std::string base64_encode(std::string_view bytes);

std::string base64url_encode(std::string_view bytes);
// None for a text with any other character, padding or a dangling digit.
std::optional<std::string> base64url_decode(std::string_view text);

}  // namespace vorin
