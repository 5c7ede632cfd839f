#pragma once
// The id of a stored collection entry.

#include <yaml-cpp/yaml.h>

#include <optional>
#include <string>

namespace vorin {

// A plain string entry is its own id; a mapping entry's id is the value under
// "id": a string unchanged, a number in its decimal form, a boolean as
// "true" or "false". Anything else gives none.
std::optional<std::string> yaml_id_text(const YAML::Node& entry);

}  // namespace vorin
