#pragma once
// A front matter value as one line of text, as prompts show a custom field.

#include <optional>
#include <string>

#include "core/values/plain_value.hpp"

namespace vorin {

// Null gives none; a text gives itself trimmed; a list gives the lines of its
// items (each by this same rule, items giving none left out) joined with "; ";
// any other value (a number, a boolean, a mapping) its compact JSON text. Runs
// of white space then become one space; an empty result gives none.
std::optional<std::string> value_to_one_line(const PlainValue& value);

}  // namespace vorin
