#pragma once
// The names of theme files: which names are theme files, and the name an imported file is
// stored under.

#include <string>
#include <string_view>

namespace vorin {

// Ends in ".json" in any letter case with at least one character before it.
bool has_json_extension(std::string_view name);
// A name of the themes folder's list: a JSON name that does not begin with ".".
bool is_theme_file(std::string_view name);
// Lower-case ASCII letters and digits of the stem (accents and ligatures folded to their
// letters), other runs turned to one "-", at most 40 characters, then ".json"; "theme.json"
// when nothing is left.
std::string theme_target_name(std::string_view source_name);

}  // namespace vorin
