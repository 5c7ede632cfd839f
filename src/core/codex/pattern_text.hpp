#pragma once
// The texts of mention patterns: how a name or alias is normalised before it
// is searched, its macron spellings, and the order that decides which entry
// owns a pattern two entries share.

#include <compare>
#include <string>
#include <string_view>
#include <vector>

namespace vorin {

// Composed (NFC), trimmed of white space at both ends, every run of
// separators inside (tab to carriage return, spaces of every width, the line
// and paragraph separators, U+FEFF) made one space. Case is kept.
std::string normalize_pattern_text(std::string_view text);

// The text alone, or, when it holds one of Ā ā Ē ē Ī ī Ō ō Ū ū: the text,
// the text without macrons ("Osaka"), and the text with long vowels written
// out ("Ousaka": ō becomes "ou", the others double).
std::vector<std::string> macron_variants(std::string_view text);

// Orders two UTF-8 texts by their UTF-16 code units, the order the front end's
// strings compare in (which differs from byte order for characters above
// U+FFFF against U+E000 to U+FFFF).
std::strong_ordering compare_pattern_owner(std::string_view a, std::string_view b);

// The length of a UTF-8 text in Unicode scalar values.
std::size_t scalar_count(std::string_view text);

}  // namespace vorin
