#pragma once
// The text of a single front matter or project file value.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace vorin {

// A boolean gives "true" or "false", a number its decimal text as the JSON
// writer writes it (2.5, 2.0, 1e+16), a text itself; null, lists, mappings
// and numbers that are not finite give none.
std::optional<std::string> json_scalar_to_string(const nlohmann::json& value);

// The text when the value is present and a text, else none.
std::optional<std::string> opt_value_as_str(const nlohmann::json* value);

}  // namespace vorin
