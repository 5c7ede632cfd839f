/*
 * Gathers element text by walking to first children, then next siblings, then climbing through
 * parents until the starting element is reached again.
 */
#include "core/import/xml_text.hpp"

#include "platform/unicode/trim.hpp"

namespace vorin {

std::string scrivener_text_collect(const pugi::xml_node& element) {
  std::string out;
  pugi::xml_node node = element.first_child();
  while (node) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) out += node.value();
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != element && !node.next_sibling()) node = node.parent();
    // Climbing ends at the element itself, so text of its own siblings stays out.
    if (!node || node == element) break;
    node = node.next_sibling();
  }
  return out;
}

std::string xml_node_text(const pugi::xml_node& element) {
  return std::string(trim_white_space(scrivener_text_collect(element)));
}

}  // namespace vorin
