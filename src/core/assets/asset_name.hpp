#pragma once
// Names of asset files: a short ASCII stem from the name a picture came with,
// then the start of the content hash of the bytes handed in.

#include <string>
#include <string_view>

namespace vorin {

// Without its extension, accents dropped, lower-case a-z and 0-9 with single
// "-" between runs, at most 40 characters; "image" when nothing is left.
std::string asset_name_stem(std::string_view name);

// The stem, "-", the first 12 digits of `content_hash`, "." and `extension`.
std::string asset_file_name(std::string_view name, std::string_view content_hash, std::string_view extension);

// "/" and every character other than an ASCII letter, digit, ".", "_" or "-"
// replaced by one "-" each.
std::string slug_chars(std::string_view text);

}  // namespace vorin
