#pragma once
// Texts read from a front matter or timeline mapping: a scalar as text,
// trimmed, and lists of such texts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/values/plain_value.hpp"

namespace vorin {

// A string unchanged, a number in decimal, a boolean as "true"/"false",
// trimmed; nothing when missing, null, a list, a mapping or blank.
std::optional<std::string> mapping_get_text(const PlainMap& mapping, std::string_view key);
// A list's scalar items as texts (blank ones dropped, repeats kept), or a
// scalar as a one-item list.
std::vector<std::string> mapping_get_text_list(const PlainMap& mapping, std::string_view key);
// Trimmed, blanks and exact repeats dropped (the first kept).
std::vector<std::string> clean_text_list(const std::vector<std::string>& texts);

}  // namespace vorin
