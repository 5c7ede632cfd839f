#pragma once
// Reads one YAML document into a YamlNode tree. Hostile input is bounded:
// the size of the text, the nesting depth and the number of nodes (aliases
// included) have limits, and every failure is a YamlError value.

#include <cstddef>
#include <string_view>

#include "base/result.hpp"
#include "platform/yaml/yaml_error.hpp"
#include "platform/yaml/yaml_node.hpp"

namespace vorin {

struct YamlReadLimits {
  std::size_t max_bytes = 16u << 20;
  int max_depth = 128;
  // Nodes made per byte of input (bounds what aliases may expand to), and a floor.
  std::size_t nodes_per_byte = 2;
  std::size_t min_nodes = 4096;
};

// The text must be UTF-8 (a leading byte order mark is skipped) and hold at
// most one document. An empty document, or one of comments only, reads as an
// empty plain scalar (which the resolver reads as null).
Result<YamlNode, YamlError> read_yaml(std::string_view text, const YamlReadLimits& limits = {});

}  // namespace vorin
