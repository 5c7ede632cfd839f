/*
 * Finds mapping entries by a linear pass over the keys, on which the lookup of a unique value
 * builds. The results point into the mapping, so they hold only while it lives unchanged.
 */
#include "platform/yaml/yaml_lookup.hpp"

#include <string>

namespace vorin {

YamlKeyMatch yaml_find_key(const YamlNode& mapping, std::string_view key) {
  YamlKeyMatch match;
  for (const YamlEntry& entry : mapping.entries) {
    if (!entry.key.is_scalar() || entry.key.text != key) continue;
    if (match.count == 0) match.first = &entry;
    if (match.count == 1) match.second = &entry;
    // Counting goes on past two, though only the first two entries are kept.
    ++match.count;
  }
  return match;
}

Result<const YamlNode*, YamlError> yaml_unique_value(const YamlNode& mapping, std::string_view key) {
  const YamlKeyMatch match = yaml_find_key(mapping, key);
  if (match.count > 1) {
    return YamlError{"duplicate field `" + std::string(key) + "`", match.second->key.mark.line,
                     match.second->key.mark.column};
  }
  return match.first ? &match.first->value : nullptr;
}

}  // namespace vorin
