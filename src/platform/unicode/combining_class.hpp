#pragma once
// The Unicode canonical combining class of a character (0 for starters).

#include <cstdint>

namespace vorin {

std::uint8_t canonical_combining_class(char32_t c);

}  // namespace vorin
