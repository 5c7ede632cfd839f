#pragma once
// A YAML value tree as a plain JSON value: scalars resolved by the core
// schema, sequences as arrays, mappings as objects keyed by the key's text.

#include <nlohmann/json.hpp>

#include "base/result.hpp"
#include "platform/yaml/yaml_error.hpp"
#include "platform/yaml/yaml_node.hpp"

namespace vorin {

// The value of one scalar node (null, boolean, integer, float or text).
nlohmann::json yaml_scalar_to_json(const YamlNode& scalar);

// Fails, so that nothing is silently dropped, on a mapping key that is a
// sequence or mapping ("a mapping key must be a scalar") and on a key that
// stands twice in one mapping ("duplicate entry with key `{key}`"), with
// the place of the offending key.
Result<nlohmann::json, YamlError> yaml_to_json(const YamlNode& node);

}  // namespace vorin
