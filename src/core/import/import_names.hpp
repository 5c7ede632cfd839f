#pragma once
// Name and text routines the import readers and the import writer share.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorin {

inline constexpr std::string_view kPlaceholderStart = "\xEE\x80\x80";  // U+E000
inline constexpr std::string_view kPlaceholderEnd = "\xEE\x80\x81";    // U+E001
inline constexpr std::string_view kPlaceholderScheme = "vorin-asset:";

// "![alt](" U+E000 "vorin-asset:" name U+E001 ")": a picture on its way from a
// reader to the writer, which turns it into a link to "_assets/".
std::string picture_placeholder(std::string_view alt, std::string_view asset_name);

// The name without its leading ordering number ("01 - Opening" gives
// "Opening"); the whole name when nothing but the number would be left.
std::string strip_order_prefix(std::string_view name);

// The extension lower-cased when it is 1 to 10 ASCII letters or digits.
std::optional<std::string> normalize_extension(std::string_view extension);

// A plain strict file name: one normal component, no backslash or colon, no
// reserved device name, not ending in "." or a space.
bool is_strict_file_name(std::string_view name);

// Some byte is not "a"-"z", "0"-"9" or "-".
bool skip_slug_chars(std::string_view text);

// Some byte is not an ASCII hexadecimal digit.
bool all_chars_match(std::string_view text);

bool is_ascii_alnum(char byte);

// The candidate whose folder (before its last "/") is nearest to `folder`,
// counted in components not shared as a common prefix; among equals the
// earlier one, or the given best, stays.
struct NearestPath {
  std::size_t distance = 0;
  std::string path;
};
NearestPath nearest_path(std::string_view folder, const std::vector<std::string>& candidates, NearestPath best);

// The distance between two folders, "/"-separated with empty steps skipped.
std::size_t folder_distance(std::string_view a, std::string_view b);

}  // namespace vorin
