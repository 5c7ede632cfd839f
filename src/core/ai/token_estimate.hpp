#pragma once
// The one token estimate of the assistant: a character of the CJK, kana and
// Hangul blocks counts one token, any other character a quarter, the quarters
// rounded up once for the whole text; saturates at the largest 32-bit count.

#include <cstdint>
#include <string_view>

namespace vorin {

std::uint32_t estimate_tokens(std::string_view text);

}  // namespace vorin
