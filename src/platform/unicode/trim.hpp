#pragma once
// Trimming Unicode white space (the White_Space property) from UTF-8 text.

#include <string_view>

namespace vorin {

std::string_view trim_white_space(std::string_view text);
std::string_view trim_white_space_start(std::string_view text);
std::string_view trim_white_space_end(std::string_view text);

}  // namespace vorin
