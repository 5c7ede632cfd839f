#pragma once
// The one token estimate of the assistant: a character of the CJK ideograph,
// Hangul syllable or kana blocks counts one token, any other character a
// quarter (the quarters rounded up once for the whole text); saturates at
// 4294967295.

#include <cstdint>
#include <string_view>

namespace vorin {

std::uint32_t estimate_tokens(std::string_view text);

}  // namespace vorin
