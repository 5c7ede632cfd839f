#pragma once
// UTF-8 validation and lossy decoding.

#include <cstdint>
#include <string>
#include <string_view>

namespace vorin {

bool is_valid_utf8(std::string_view bytes);

// Replaces every byte sequence that is not valid UTF-8 with U+FFFD
// (one replacement per maximal invalid subpart, as the Unicode standard recommends).
std::string lossy_utf8(std::string_view bytes);

// Decodes one code point at `pos`; returns its length in bytes (0 when invalid).
// On failure `code_point` is set to U+FFFD.
std::size_t decode_utf8(std::string_view bytes, std::size_t pos, char32_t& code_point);

void append_utf8(std::string& out, char32_t code_point);

// The number of code points of valid UTF-8 (the bytes that start one).
std::size_t utf8_scalar_count(std::string_view text);

}  // namespace vorin
