/*
 * Compares and builds nodes. Equality covers style and mark as well, so the same value at another
 * place in the text is unequal.
 */
#include "platform/yaml/yaml_node.hpp"

namespace vorin {

bool YamlNode::operator==(const YamlNode& other) const {
  return kind == other.kind && text == other.text && style == other.style && tag == other.tag &&
         mark == other.mark && flow == other.flow && items == other.items && entries == other.entries;
}

YamlNode yaml_plain_scalar(std::string text) {
  YamlNode node;
  node.text = std::move(text);
  return node;
}

}  // namespace vorin
