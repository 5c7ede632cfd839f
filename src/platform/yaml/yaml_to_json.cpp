/*
 * Turns a YAML tree into a JSON value by recursive descent. Leaves go through the scalar resolver,
 * while sequences and mappings call yaml_to_json again for their children, and an error in a child
 * takes the place of the partly built container.
 */
#include "platform/yaml/yaml_to_json.hpp"

#include "platform/yaml/yaml_scalar.hpp"

namespace vorin {

nlohmann::json yaml_scalar_to_json(const YamlNode& scalar) {
  const YamlScalarValue v = resolve_scalar(scalar);
  switch (v.type) {
    case YamlScalarType::Null: return nullptr;
    case YamlScalarType::Bool: return v.boolean;
    case YamlScalarType::Int:
      if (v.is_unsigned) return v.unsigned_integer;
      return v.integer;
    case YamlScalarType::Float: return v.number;
    case YamlScalarType::Text: break;
  }
  return scalar.text;
}

Result<nlohmann::json, YamlError> yaml_to_json(const YamlNode& node) {
  switch (node.kind) {
    case YamlKind::Scalar: return yaml_scalar_to_json(node);
    case YamlKind::Sequence: {
      nlohmann::json out = nlohmann::json::array();
      for (const YamlNode& item : node.items) out.push_back(TRY(yaml_to_json(item)));
      return out;
    }
    case YamlKind::Mapping: {
      nlohmann::json out = nlohmann::json::object();
      for (const YamlEntry& entry : node.entries) {
        if (!entry.key.is_scalar()) {
          return YamlError{"a mapping key must be a scalar", entry.key.mark.line, entry.key.mark.column};
        }
        // Keys are compared by their text, without resolving types, so 1 and "1" in one mapping
        // collide. The test must precede the assignment, which would overwrite the earlier value.
        if (out.contains(entry.key.text)) {
          return YamlError{"duplicate entry with key `" + entry.key.text + "`", entry.key.mark.line,
                           entry.key.mark.column};
        }
        out[entry.key.text] = TRY(yaml_to_json(entry.value));
      }
      return out;
    }
  }
  return nlohmann::json();
}

}  // namespace vorin
