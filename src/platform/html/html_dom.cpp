/*
 * Parses HTML with Gumbo into a tree of HtmlNode, and gives callers the means to search, read and
 * edit that tree. parse_html checks Gumbo's tree against the element limit, then copies it;
 * Gumbo's own output is freed on return. Each node owns its children through unique_ptr and points
 * back to its parent with a raw pointer. Removing a node therefore ends the life of its whole
 * subtree and of pointers into it.
 */
#include "platform/html/html_dom.hpp"

#include <algorithm>
#include <utility>

#include <gumbo.h>

#include "base/ascii.hpp"

namespace vorin {
namespace {

// Gumbo frees with the allocator in the options. parse_html changes only max_errors in its copy,
// so the default options match.
struct GumboOutputFree {
  void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

// Gumbo has no normalized name for tags it does not know, so the name is cut from the source text:
// "<My-Widget id=x>" gives "my-widget".
std::string tag_name_of(const GumboElement& element) {
  if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
  GumboStringPiece piece = element.original_tag;
  gumbo_tag_from_original_text(&piece);
  return ascii_lowered(std::string(piece.data == nullptr ? "" : piece.data, piece.length));
}

// Gumbo stores a template in the same element struct, so v.element may be read for both types.
bool is_element_like(const GumboNode* node) {
  return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

// These types share v.text. Comments are in neither group, so copy_tree leaves them out.
bool is_text_like(const GumboNode* node) {
  return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA;
}

// Counts the root as well, using its own stack so that deep nesting does not use up the call
// stack.
std::size_t count_elements(const GumboNode* root) {
  std::size_t count = 0;
  std::vector<const GumboNode*> pending{root};
  while (!pending.empty()) {
    const GumboNode* node = pending.back();
    pending.pop_back();
    if (!is_element_like(node)) continue;
    ++count;
    const GumboVector& children = node->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i) pending.push_back(static_cast<const GumboNode*>(children.data[i]));
  }
  return count;
}

// Takes an element-like node only, as it reads v.element. Children and parent are left for
// copy_tree to fill in.
std::unique_ptr<HtmlNode> element_of(const GumboNode* node) {
  auto element = std::make_unique<HtmlNode>();
  element->kind = HtmlNode::Kind::Element;
  element->name = tag_name_of(node->v.element);
  const GumboVector& attributes = node->v.element.attributes;
  element->attributes.reserve(attributes.length);
  for (unsigned int i = 0; i < attributes.length; ++i) {
    const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
    element->attributes.push_back({attribute->name, attribute->value});
  }
  return element;
}

// Copies the tree one level at a time, so that a deep page costs no deep recursion here.
std::unique_ptr<HtmlNode> copy_tree(const GumboNode* gumbo_root) {
  std::unique_ptr<HtmlNode> root = element_of(gumbo_root);
  std::vector<std::pair<const GumboNode*, HtmlNode*>> pending{{gumbo_root, root.get()}};
  while (!pending.empty()) {
    auto [from, to] = pending.back();
    pending.pop_back();
    const GumboVector& children = from->v.element.children;
    to->children.reserve(children.length);
    for (unsigned int i = 0; i < children.length; ++i) {
      const auto* child = static_cast<const GumboNode*>(children.data[i]);
      if (is_element_like(child)) {
        std::unique_ptr<HtmlNode> element = element_of(child);
        element->parent = to;
        // The raw pointer must be taken before the move below; the node keeps its address when its
        // owner moves into the vector. Subtrees are filled last one first, but children stay in
        // source order.
        pending.emplace_back(child, element.get());
        to->children.push_back(std::move(element));
      } else if (is_text_like(child)) {
        auto text = std::make_unique<HtmlNode>();
        text->kind = HtmlNode::Kind::Text;
        text->text = child->v.text.text;
        text->parent = to;
        to->children.push_back(std::move(text));
      }
    }
  }
  return root;
}

// Needs a parent that really holds the node. The search is linear in the number of siblings.
std::size_t index_in_parent(const HtmlNode& node) {
  const auto& siblings = node.parent->children;
  const auto found =
      std::find_if(siblings.begin(), siblings.end(), [&](const std::unique_ptr<HtmlNode>& n) { return n.get() == &node; });
  return static_cast<std::size_t>(found - siblings.begin());
}

// Puts a parent before its descendants, in document order. Callers that remove nodes while using
// the list walk it backwards for that reason.
void collect_elements(HtmlNode& node, std::vector<HtmlNode*>& out) {
  for (auto& child : node.children) {
    if (!child->is_element()) continue;
    out.push_back(child.get());
    collect_elements(*child, out);
  }
}

// Joins text without a separator: "<p>a</p><p>b</p>" gives "ab".
void append_text(const HtmlNode& node, std::string& out) {
  if (!node.is_element()) {
    out += node.text;
    return;
  }
  for (const auto& child : node.children) append_text(*child, out);
}

}  // namespace

Result<HtmlDocument> parse_html(std::string_view text, std::size_t max_elements) {
  GumboOptions options = kGumboDefaultOptions;
  // Keeps Gumbo from storing parse errors; malformed markup still yields a tree.
  options.max_errors = 0;
  std::unique_ptr<GumboOutput, GumboOutputFree> output(
      gumbo_parse_with_options(&options, text.data(), text.size()));
  if (!output || output->root == nullptr || !is_element_like(output->root)) {
    return AppError::invalid("the page could not be parsed");
  }
  // Checked before copying, so an oversized page costs no second tree. Exactly max_elements is
  // still accepted.
  if (count_elements(output->root) > max_elements) {
    return AppError::invalid("the page has more than " + std::to_string(max_elements) + " elements");
  }
  return HtmlDocument{copy_tree(output->root)};
}

// The first attribute of that name wins, compared with exact case. An empty value is returned as
// present. The view points into the node and must not outlive the attribute.
std::optional<std::string_view> html_attribute(const HtmlNode& node, std::string_view name) {
  for (const HtmlAttribute& attribute : node.attributes) {
    if (attribute.name == name) return std::string_view(attribute.value);
  }
  return std::nullopt;
}

void html_remove_attribute(HtmlNode& node, std::string_view name) {
  std::erase_if(node.attributes, [&](const HtmlAttribute& attribute) { return attribute.name == name; });
}

// Destroys the node, so the caller's reference is dead afterwards. A root without a parent is left
// as it is.
void html_remove_node(HtmlNode& node) {
  if (node.parent == nullptr) return;
  auto& siblings = node.parent->children;
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(index_in_parent(node)));
}

std::string html_text_content(const HtmlNode& node) {
  std::string out;
  append_text(node, out);
  return out;
}

std::vector<HtmlNode*> html_descendant_elements(HtmlNode& node) {
  std::vector<HtmlNode*> out;
  collect_elements(node, out);
  return out;
}

// Searches depth first in document order, below the node but not the node itself; null if there is
// no match.
HtmlNode* html_find_first(HtmlNode& node, std::string_view tag) {
  for (auto& child : node.children) {
    if (!child->is_element()) continue;
    if (child->name == tag) return child.get();
    if (HtmlNode* found = html_find_first(*child, tag)) return found;
  }
  return nullptr;
}

}  // namespace vorin
