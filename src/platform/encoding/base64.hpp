#pragma once
// Standard base64 (the original alphabet, with "=" padding), and base64url
// (the URL- and file-safe alphabet) without padding.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorin {

std::string base64_encode(std::string_view bytes);
// The bytes of padded standard base64 text; none for anything else.
std::optional<std::string> base64_decode(std::string_view text);
// How many bytes padded standard base64 text decodes to, without decoding it (quick on large
// texts); none for text base64_decode refuses.
std::optional<std::size_t> base64_decoded_size(std::string_view text);
// Base64 digits followed by any number of "=": text that JSON writes as it stands.
bool is_base64_alphabet(std::string_view text);

std::string base64url_encode(std::string_view bytes);
// None for a text with any other character, padding or a dangling digit.
std::optional<std::string> base64url_decode(std::string_view text);

}  // namespace vorin
