#pragma once
// Looking up keys of a YAML mapping by their text. Mappings keep repeated
// keys, so a lookup says how often a key stands there.

#include <cstddef>
#include <string_view>

#include "base/result.hpp"
#include "platform/yaml/yaml_error.hpp"
#include "platform/yaml/yaml_node.hpp"

namespace vorin {

struct YamlKeyMatch {
  const YamlEntry* first = nullptr;   // the first entry with the key, or none
  const YamlEntry* second = nullptr;  // the second one, when the key is repeated
  std::size_t count = 0;
};

// Entries whose key is a scalar with exactly this text (any quoting style).
// A node that is not a mapping has no keys.
YamlKeyMatch yaml_find_key(const YamlNode& mapping, std::string_view key);

// The value of a key that may stand at most once: nullptr when absent;
// "duplicate field `{key}`" at the second occurrence when repeated.
Result<const YamlNode*, YamlError> yaml_unique_value(const YamlNode& mapping, std::string_view key);

}  // namespace vorin
