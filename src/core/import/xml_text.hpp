#pragma once
// Texts of XML elements, gathered without recursion (a project file can nest
// a million levels).

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace vorin {

// The parse options of the project files: no DTD or entity expansion, and
// texts made only of white space kept.
inline constexpr unsigned kImportXmlOptions = pugi::parse_default | pugi::parse_ws_pcdata;

// All text below the element, in document order, untrimmed.
std::string scrivener_text_collect(const pugi::xml_node& element);

// The same, trimmed of white space at both ends.
std::string xml_node_text(const pugi::xml_node& element);

// Visits every element below `root` (the root included) in document order;
// stops when `visit` answers false.
template <class Visit>
void for_each_element(const pugi::xml_node& root, Visit visit) {
  pugi::xml_node node = root;
  while (node) {
    if (node.type() == pugi::node_element && !visit(node)) return;
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != root && !node.next_sibling()) node = node.parent();
    if (!node || node == root) return;
    node = node.next_sibling();
  }
}

}  // namespace vorin
