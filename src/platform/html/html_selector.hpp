#pragma once
// CSS selector lists of the small kind the page cleaning needs: a comma-separated
// list of simple selectors, each a type ("iframe"), the universal selector ("*"),
// an attribute presence test ("[http-equiv]") or a type or "*" followed by one or
// more such tests ("meta[http-equiv]"). Names compare ignoring ASCII case.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "platform/html/html_dom.hpp"

namespace vorin {

struct HtmlSimpleSelector {
  std::string type;                     // empty: any element
  std::vector<std::string> attributes;  // each must be present
};

struct HtmlSelector {
  std::vector<HtmlSimpleSelector> alternatives;
};

// A list that does not read as above is `invalid`.
Result<HtmlSelector> parse_html_selector(std::string_view text);

bool html_matches(const HtmlSelector& selector, const HtmlNode& element);

// Every element below `root` that matches, in document order. The pointers
// stay valid until the tree is changed.
std::vector<HtmlNode*> html_select_all(HtmlNode& root, const HtmlSelector& selector);

// Removes every element below `root` that matches, with its content; answers how many.
std::size_t html_remove_matching(HtmlNode& root, const HtmlSelector& selector);

}  // namespace vorin
