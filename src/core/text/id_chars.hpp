#pragma once
// Byte tests of identifiers and keys. Each is false for an empty input.

#include <string_view>

namespace vorin {

// Some byte is not an ASCII letter or digit.
bool has_non_alnum(std::string_view bytes);

// Some byte is none of an ASCII letter, an ASCII digit, "-" or "_".
bool skip_id_chars(std::string_view bytes);

// Some byte is none of a to z, 0 to 9 and "_" (the characters of custom field keys).
bool has_non_key_byte(std::string_view bytes);

}  // namespace vorin
