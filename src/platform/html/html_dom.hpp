#pragma once
// A small HTML document tree of our own, built from the HTML5 parser's output
// (gumbo): elements with lower-case names and their attributes in source
// order, and text. Comments, the doctype and processing instructions are left
// out. A document owns its nodes; a node is changed only through the calls
// below, which keep parent links right.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace vorin {

struct HtmlAttribute {
  std::string name;  // as the parser gives it: lower case for HTML elements
  std::string value;
};

struct HtmlNode {
  enum class Kind { Element, Text };
  Kind kind = Kind::Element;
  std::string name;  // an element's tag name, lower case
  std::string text;  // a text node's text
  std::vector<HtmlAttribute> attributes;
  std::vector<std::unique_ptr<HtmlNode>> children;
  HtmlNode* parent = nullptr;

  bool is_element() const { return kind == Kind::Element; }
  bool is_element(std::string_view tag) const { return kind == Kind::Element && name == tag; }
};

struct HtmlDocument {
  std::unique_ptr<HtmlNode> root;  // the "html" element
};

// Parses a whole page. More than `max_elements` elements refuse the page
// (`invalid`), before the tree is built.
Result<HtmlDocument> parse_html(std::string_view text, std::size_t max_elements);

// The value of the attribute `name`; none when the element has none.
std::optional<std::string_view> html_attribute(const HtmlNode& node, std::string_view name);
void html_remove_attribute(HtmlNode& node, std::string_view name);

// Removes `node` from its parent and destroys it with everything below it.
void html_remove_node(HtmlNode& node);

// The text of every text node below `node`, in order.
std::string html_text_content(const HtmlNode& node);

// The elements below `node` (not `node` itself) in document order.
std::vector<HtmlNode*> html_descendant_elements(HtmlNode& node);

// The first element named `tag` below `node` in document order, or null.
HtmlNode* html_find_first(HtmlNode& node, std::string_view tag);

}  // namespace vorin
