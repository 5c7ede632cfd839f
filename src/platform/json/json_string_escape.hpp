#pragma once
// Writing text as a JSON string.

#include <string>
#include <string_view>

namespace vorin {

// Appends `text` as a quoted JSON string. Escaped are exactly: the quotation
// mark, the backslash, \b \t \n \f \r, and every other code point below U+0020
// as \u00xx (lower-case hex). Everything else, "/" and U+007F included, is
// written as its UTF-8 bytes. Bytes that are not valid UTF-8 are written as
// U+FFFD, so the result is always valid JSON.
void append_json_string(std::string& out, std::string_view text);

}  // namespace vorin
