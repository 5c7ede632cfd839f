#pragma once
// Full Unicode lower-casing of UTF-8 text with the root locale (no language
// rules: İ becomes "i" and a combining dot, ẞ becomes ß). Bytes that are not
// valid UTF-8 come out as U+FFFD.

#include <string>
#include <string_view>

namespace vorin {

std::string to_lower_full(std::string_view text);

}  // namespace vorin
