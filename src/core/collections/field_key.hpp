#pragma once
// Keys of custom metadata fields and the project's default language.

#include <string_view>

namespace vorin {

// 1 to 32 bytes: a lower-case ASCII letter, then lower-case ASCII letters,
// ASCII digits or "_".
bool is_valid_field_key(std::string_view key);

// The language of a project that names none.
inline constexpr std::string_view default_lang() { return "en"; }

}  // namespace vorin
