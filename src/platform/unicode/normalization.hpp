#pragma once
// Unicode normalization of UTF-8 text. Bytes that are not valid UTF-8 come
// out as U+FFFD.

#include <string>
#include <string_view>

namespace vorin {

std::string to_nfc(std::string_view text);
std::string to_nfd(std::string_view text);
// The compatibility decomposition: ligatures, full-width and accented letters give their base letters.
std::string to_nfkd(std::string_view text);
bool is_nfc(std::string_view text);

}  // namespace vorin
