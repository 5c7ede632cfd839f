// The page tree, its selectors and its Markdown.

#include <gtest/gtest.h>

#include "platform/html/html_dom.hpp"
#include "platform/html/html_markdown.hpp"
#include "platform/html/html_selector.hpp"

namespace vorin {
namespace {

// Returning nullopt makes the converter drop the link or image and keep its text: in the cases
// below, the link to "rel" leaves "that" and the image "p.png" leaves its alt text "kept".
std::optional<std::string> keep_absolute(std::string_view href) {
  if (href.find(':') == std::string_view::npos) return std::nullopt;
  return std::string(href);
}

// The document stays in a local variable because the found node points into its tree and must live
// until the Markdown is made.
std::string markdown_of(const std::string& body) {
  HtmlDocument document = parse_html("<html><body>" + body + "</body></html>", 1000).value();
  HtmlNode* found = html_find_first(*document.root, "body");
  return html_to_markdown(*found, keep_absolute);
}

TEST(HtmlSelector, TypesAttributesAndTheUniversalSelector) {
  HtmlDocument document =
      parse_html("<meta http-equiv=refresh><meta charset=utf-8><IFRAME></IFRAME><p data-x>t</p>", 100).value();
  // Matches come in page order, not selector order: iframe is named first here, but the meta
  // element stands earlier in the page. Tag and attribute names match in either letter case.
  const HtmlSelector selector = parse_html_selector("iframe, meta[http-equiv], [DATA-X]").value();
  std::vector<std::string> names;
  for (HtmlNode* node : html_select_all(*document.root, selector)) names.push_back(node->name);
  EXPECT_EQ(names, (std::vector<std::string>{"meta", "iframe", "p"}));
  EXPECT_EQ(html_remove_matching(*document.root, selector), 3u);
  EXPECT_EQ(html_select_all(*document.root, parse_html_selector("*").value()).size(), 3u);  // head, meta, body
  for (const char* bad : {"", "a[", "a b", "[x y]", ",p"}) EXPECT_FALSE(parse_html_selector(bad).ok()) << bad;
}

TEST(HtmlDom, TooManyElementsRefuseThePage) {
  std::string page;
  for (int i = 0; i < 50; ++i) page += "<span></span>";
  EXPECT_TRUE(parse_html(page, 60).ok());
  // The 50 spans alone exceed 40, while 60 leaves room for the html, head and body elements the
  // parser adds.
  EXPECT_FALSE(parse_html(page, 40).ok());
}

TEST(HtmlMarkdown, BlocksAndInlines) {
  struct Case {
    std::string html, markdown;
  };
  // Characters are escaped only where they would act as Markdown. A pipe would end a table cell
  // and a closing bracket in an address would end the link, so they become \| and %29. A dash or #
  // is escaped at the start of a paragraph, and code holding one backtick is fenced with two.
  const std::vector<Case> cases = {
      {"<h2>Ships <em>at</em> sea</h2><p>One  <b>two</b>\nthree</p>", "## Ships *at* sea\n\nOne **two** three"},
      {"<ul><li>a</li><li>b<ul><li>c</li></ul></li></ul>", "- a\n- b\n\n  - c"},
      {"<ol><li>one</li><li>two</li></ol>", "1. one\n2. two"},
      {"<blockquote><p>q1</p><p>q2</p></blockquote>", "> q1\n>\n> q2"},
      {"<pre><code>a *b*\n  c</code></pre>", "```\na *b*\n  c\n```"},
      {"<p>x <code>a`b</code></p>", "x ``a`b``"},
      {"<table><tr><th>h</th><th>k</th></tr><tr><td>1|2</td><td>3</td></tr></table>",
       "| h | k |\n| --- | --- |\n| 1\\|2 | 3 |"},
      {"<p>see <a href=\"https://x.org/a(b) c\">this</a> or <a href=\"rel\">that</a></p>",
       "see [this](https://x.org/a%28b%29%20c) or that"},
      {"<p><img src=\"https://x.org/p.png\" alt=\"a [pic]\"><img src=\"p.png\" alt=\"kept\"></p>",
       "![a \\[pic\\]](https://x.org/p.png)kept"},
      {"<p>a*b_c [d] \\ e</p>", "a\\*b\\_c \\[d\\] \\\\ e"},
      {"<p>- no list</p><p>1. no list</p><p># no heading</p>", "\\- no list\n\n1\\. no list\n\n\\# no heading"},
      {"<p>line<br>next</p>", "line  \nnext"},
  };
  for (const Case& c : cases) EXPECT_EQ(markdown_of(c.html), c.markdown) << c.html;
}

}  // namespace
}  // namespace vorin
