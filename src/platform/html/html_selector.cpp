/*
 * Parses a selector list into alternatives and finds or removes the elements that match at least
 * one of them. Selector names are lowered once while parsing, so types compare directly with the
 * tree's lower-case tag names. Selecting and removing both recurse through children and test with
 * html_matches, which is why the root itself is never selected or removed.
 */
#include "platform/html/html_selector.hpp"

#include <algorithm>

#include "base/ascii.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Reads an optional type or "*", then attribute tests up to the end. "meta[http-equiv]" gives the
// type "meta" and one attribute; anything else after the type, such as a space or ".", is refused.
Result<HtmlSimpleSelector> parse_simple(std::string_view text) {
  HtmlSimpleSelector out;
  std::size_t pos = 0;
  if (pos < text.size() && text[pos] == '*') {
    ++pos;
  } else {
    const std::size_t start = pos;
    while (pos < text.size() && is_name_char(text[pos])) ++pos;
    out.type = ascii_lowered(text.substr(start, pos - start));
  }
  while (pos < text.size()) {
    if (text[pos] != '[') return AppError::invalid("not a selector: " + std::string(text));
    const std::size_t close = text.find(']', pos);
    if (close == std::string_view::npos) return AppError::invalid("not a selector: " + std::string(text));
    const std::string_view name = trim_white_space(text.substr(pos + 1, close - pos - 1));
    // Only presence tests pass: "[a=b]" fails here because "=" is no name character.
    if (name.empty() || !std::all_of(name.begin(), name.end(), is_name_char)) {
      return AppError::invalid("not a selector: " + std::string(text));
    }
    out.attributes.push_back(ascii_lowered(name));
    pos = close + 1;
  }
  // Catches the empty part in "p,,div" or after a final comma. "*" alone may leave both fields
  // empty.
  if (out.type.empty() && out.attributes.empty() && text != "*") {
    return AppError::invalid("not a selector: " + std::string(text));
  }
  return out;
}

bool matches_simple(const HtmlSimpleSelector& simple, const HtmlNode& element) {
  if (!simple.type.empty() && element.name != simple.type) return false;
  // With no attributes to test this is true, so "*" matches every element. The tree promises
  // lower-case attribute names for HTML elements only, so they are lowered here.
  return std::all_of(simple.attributes.begin(), simple.attributes.end(), [&](const std::string& name) {
    return std::any_of(element.attributes.begin(), element.attributes.end(),
                       [&](const HtmlAttribute& attribute) { return ascii_lowered(attribute.name) == name; });
  });
}

void select_into(HtmlNode& node, const HtmlSelector& selector, std::vector<HtmlNode*>& out) {
  for (auto& child : node.children) {
    if (!child->is_element()) continue;
    // Adding the parent before descending gives document order; matches inside a match are listed
    // too.
    if (html_matches(selector, *child)) out.push_back(child.get());
    select_into(*child, selector, out);
  }
}

std::size_t remove_into(HtmlNode& node, const HtmlSelector& selector) {
  std::size_t removed = 0;
  auto& children = node.children;
  for (std::size_t i = 0; i < children.size();) {
    HtmlNode& child = *children[i];
    if (child.is_element() && html_matches(selector, child)) {
      // Erasing destroys the child and its subtree, so `child` must not be used afterwards. The
      // next sibling moves into position i, hence no increment. Matches inside the removed element
      // are not counted.
      children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
      ++removed;
      continue;
    }
    if (child.is_element()) removed += remove_into(child, selector);
    ++i;
  }
  return removed;
}

}  // namespace

Result<HtmlSelector> parse_html_selector(std::string_view text) {
  HtmlSelector selector;
  std::size_t start = 0;
  while (true) {
    // Text without a comma is a list of one, and a single bad part refuses the whole list.
    const std::size_t comma = text.find(',', start);
    const std::string_view part =
        trim_white_space(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    selector.alternatives.push_back(TRY(parse_simple(part)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return selector;
}

bool html_matches(const HtmlSelector& selector, const HtmlNode& element) {
  if (!element.is_element()) return false;
  return std::any_of(selector.alternatives.begin(), selector.alternatives.end(),
                     [&](const HtmlSimpleSelector& simple) { return matches_simple(simple, element); });
}

std::vector<HtmlNode*> html_select_all(HtmlNode& root, const HtmlSelector& selector) {
  std::vector<HtmlNode*> out;
  select_into(root, selector, out);
  return out;
}

std::size_t html_remove_matching(HtmlNode& root, const HtmlSelector& selector) { return remove_into(root, selector); }

}  // namespace vorin
