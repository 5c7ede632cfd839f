#pragma once
// Display names of custom codex kinds.

#include <string>
#include <string_view>

namespace vorin {

// NFC; control characters and invisible format characters (U+200B..U+200F,
// U+202A..U+202E, U+2060..U+2064, U+FEFF) become spaces; then the words are
// joined with single spaces.
std::string clean_kind_name(std::string_view text);

}  // namespace vorin
