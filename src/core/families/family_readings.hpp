#pragma once
// The kana readings of name parts, which the customs of shared readings and
// generation syllables compare.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/names/generated_name.hpp"
#include "core/names/names_records.hpp"

namespace vorin {

// The part's own reading, else the reading its culture's list gives it.
std::optional<std::string> reading_of(const NamesData& data, const NamePart& part);

std::vector<char32_t> code_points(std::string_view text);

// The first two morae of a kana reading (a kana and the small kana after
// it), or nothing when the reading is shorter.
std::optional<std::string> reading_prefix(std::string_view reading);

}  // namespace vorin
