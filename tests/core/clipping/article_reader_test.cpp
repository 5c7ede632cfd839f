// The article reader: the element budget, what is stripped before and after
// extraction, the unescaping of the Markdown, and how much text makes an article.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/clipping/article_reader.hpp"
#include "core/clipping/article_text.hpp"
#include "core/clipping/element_budget.hpp"

namespace vorin {
namespace {

// One sentence has 54 letters, so two stay below the 140 characters an article needs and three are
// enough, whether or not punctuation counts.
std::string prose(std::size_t sentences) {
  std::string out;
  for (std::size_t i = 0; i < sentences; ++i) {
    out += "The harbour master counted the ships, one by one, as the tide came in. ";
  }
  return out;
}

// The wrapper puts html, body and article around the body, so tests close to the nesting limit
// must leave room for these three.
std::string page_with(const std::string& body, const std::string& head = "<title>Ships at dusk</title>") {
  return "<!DOCTYPE html><html><head>" + head + "</head><body><article>" + body + "</article></body></html>";
}

// The page address matters to the results: relative links are resolved against it, and its host
// becomes the title of a page that has none.
Result<ArticlePieces, ArticleRefusal> read(const std::string& page) {
  return run_article_reader(page, "https://example.org/dir/page.html");
}

std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// The limits are 100,000 start tags and 2000 open elements, both inclusive. Most rows open exactly
// 2000 divs, or 1999, so that a single element counted wrongly changes the answer.
TEST(ElementBudget, CountsStartTagsAndNestingFromBothSides) {
  struct Case {
    std::string name;
    std::string text;
    bool within;
  };
  // In the br and img row, 1000 spans are really nested; if br and img deepened too there would be
  // 3000, over the limit. In the last row 1999 + 2 divs make 2001, which would pass if the end
  // tags of p and li were taken off the depth. Script end tags match in any case, hence </SCRIPT>.
  const std::vector<Case> cases = {
      {"100000 start tags", repeat("<b></b>", 100'000), true},
      {"100001 start tags", repeat("<b></b>", 100'001), false},
      {"2000 nested divs", repeat("<div>", 2000) + repeat("</div>", 2000), true},
      {"2001 nested divs", repeat("<div>", 2001), false},
      {"unclosed p, li and td never deepen", repeat("<p><li><td>", 30'000), true},
      {"br/ and img never deepen", repeat("<span><br/><img>", 1000) + repeat("<x/>", 5000), true},
      {"a div in a script is not counted",
       repeat("<div>", 2000) + "<script>" + repeat("<div>", 10) + "</SCRIPT>", true},
      {"a div in a comment is not counted", repeat("<div>", 2000) + "<!--" + repeat("<div>", 10) + "-->", true},
      {"the script's end tag ends its skip", repeat("<div>", 2000) + "<script>x</SCRIPT><div><div>", false},
      {"<1>, < div> and the doctype are no tags",
       repeat("<div>", 2000) + "<1>< div><!DOCTYPE html>", true},
      {"an end tag of a flat element does not undo nesting",
       repeat("<div>", 1999) + "</p></li>" + "<div><div>", false},
  };
  for (const Case& c : cases) EXPECT_EQ(page_within_element_budget(c.text), c.within) << c.name;
}

// A refusal for the budget carries a detail text, whereas a page with too little text is refused
// without one. The accepted page nests 1990 divs, which with the three wrappers stays under 2000.
TEST(ArticleReader, PagesOverTheBudgetAreRefusedWithTheirReason) {
  const auto deep = read(page_with(repeat("<div>", 2001) + "<p>" + prose(10) + "</p>"));
  ASSERT_FALSE(deep.ok());
  EXPECT_EQ(deep.error().detail, std::optional<std::string>("too many or too deep elements"));
  const auto fine = read(page_with(repeat("<div>", 1990) + "<p>" + prose(10) + "</p>" + repeat("</div>", 1990)));
  ASSERT_TRUE(fine.ok()) << fine.error().detail.value_or("no detail");
  EXPECT_NE(fine->markdown.find("harbour master"), std::string::npos);
}

// A link whose target is a script keeps its text and loses the target, an image keeps its alt
// text, and an iframe goes together with its content. The targets are spelled with leading spaces,
// mixed case and a tab written as an entity, so they must be decoded and normalized before the
// scheme is compared.
TEST(ArticleReader, ActiveContentIsGoneBeforeTheArticleIsRead) {
  const std::string page = page_with(
      "<p onClick=\"steal()\" class=\"lead\">" + prose(4) + "</p>"
      "<iframe src=\"https://ads.example/x\"><p>Inside the frame, never to be seen at all.</p></iframe>"
      "<p>See <a href=\"  JavaScript:alert(1)\">the chart</a>, the <a href=\"java&#9;script:alert(2)\">map</a>"
      " and <a href=\"/ships\">the list</a>. " + prose(3) + "</p>"
      "<p><img src=\"vbscript:y\" alt=\"a drawing\"> " + prose(2) + "</p>");
  const auto article = read(page);
  ASSERT_TRUE(article.ok()) << article.error().detail.value_or("no detail");
  const std::string& md = article->markdown;
  EXPECT_EQ(md.find("Inside the frame"), std::string::npos) << md;
  EXPECT_EQ(md.find("steal"), std::string::npos) << md;
  // This one search covers both the javascript and the vbscript targets.
  EXPECT_EQ(md.find("script:"), std::string::npos) << md;
  // The ordinary link shows that links are not dropped wholesale, and that relative ones become
  // absolute.
  EXPECT_NE(md.find("See the chart, the map and [the list](https://example.org/ships)."), std::string::npos) << md;
  EXPECT_NE(md.find("a drawing"), std::string::npos) << md;
  EXPECT_EQ(article->title, "Ships at dusk");
}

// The image loses its brackets and target but keeps its exclamation mark, giving "!x". Spaces and
// capitals before or in the scheme make no difference.
TEST(ArticleText, ScriptAndDataLinksKeepOnlyTheirText) {
  EXPECT_EQ(drop_script_links("[docs](data:text/plain,hi) and ![x](vbscript:y)"), "docs and !x");
  EXPECT_EQ(drop_script_links("[a]( JavaScript:void) [b](https://x.org/)"), "a [b](https://x.org/)");
}

// A backslash stays where dropping it would change the meaning. "1\. Not" at the start of a line
// would become a list item, while in "12\.5" a digit follows the dot, so no list can begin. The
// one in "\![y]" stays because "![y]" could start an image, but "\!\[x" can lose its first, since
// the bracket is still escaped. Fenced and inline code is copied unchanged, as a backslash is
// literal there.
TEST(ArticleText, UnescapeDropsOnlyTheBackslashesMarkdownDoesNotNeed) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"1\\. Not a list\n", "1\\. Not a list\n"},
      {"Item 1\\. here\n", "Item 1. here\n"},
      {"\\# not a heading\n", "\\# not a heading\n"},
      {"a \\# b \\+ c\n", "a # b + c\n"},
      {"\\+ start\n", "\\+ start\n"},
      {"\\(see\\) \\\"q\\\"\n", "(see) \"q\"\n"},
      {"\\*\n", "\\*\n"},
      {"\\!\\[x\\] and \\![y]\n", "!\\[x\\] and \\![y]\n"},
      {"12\\.5 and 3\\.\n", "12.5 and 3.\n"},
      {"12\\.\n", "12\\.\n"},
      {"```\n\\(kept\\)\n```\n\\(gone\\)\n", "```\n\\(kept\\)\n```\n(gone)\n"},
      {"`\\(code\\)` \\(text\\)\n", "`\\(code\\)` (text)\n"},
      {"end \\\n", "end \\\n"},
      // An escaped backslash stays whole: the backslash after it escapes nothing.
      {"\\\\(x\\)", "\\\\(x)"},
      {"a\\`b`\\(c\\)`", "a\\`b`(c)`"},
  };
  for (const Case& c : cases) EXPECT_EQ(unescape_markdown(c.in), c.out) << c.in;
}

// CRLF and a lone CR each become one line feed, so "\r\r" leaves an empty line, and the end is cut
// or filled to exactly one line feed, even for empty text. Blank optional text turns into no
// value. The host loses user and port and is lowered, while the brackets of an IPv6 address stay.
TEST(ArticleText, LineEndsAndOptionalTexts) {
  EXPECT_EQ(normalize_line_ends("a\r\nb\r\rc\n\n\n"), "a\nb\n\nc\n");
  EXPECT_EQ(normalize_line_ends(""), "\n");
  EXPECT_EQ(clean_optional_text(std::string("   ")), std::nullopt);
  EXPECT_EQ(clean_optional_text(std::string("  Ann   Lee ")), std::optional<std::string>("Ann Lee"));
  EXPECT_EQ(clean_optional_text(std::nullopt), std::nullopt);
  EXPECT_EQ(url_host_or_empty("https://user@Example.org:8080/a?b"), "example.org");
  EXPECT_EQ(url_host_or_empty("http://[::1]:80/"), "[::1]");
  EXPECT_EQ(url_host_or_empty("not an address"), "");
  EXPECT_EQ(url_host_or_empty("mailto:a@b"), "");
}

// A body of exactly `chars` counted characters, padded with what does not count.
std::string counted_body(std::size_t chars) {
  // The run has no spaces, so the number of characters asked for is the number counted.
  std::string words;
  while (words.size() < chars) words += words.size() % 10 == 9 ? "y" : "x";
  // Half of the run is link text, which counts; the link's target, the spaces and the loose
  // Markdown signs do not. Counting any of them would push the 139-character page over the limit.
  return "<p>" + words.substr(0, chars / 2) + " - <a href=\"/a-long-link-target-that-does-not-count\">" +
         words.substr(chars / 2) + "</a> | # _</p>";
}

TEST(ArticleReader, AnArticleNeeds140CountedCharacters) {
  // Only the a and b of the link text are counted here.
  EXPECT_EQ(counted_article_chars("[ab](https://x.org/cd) \\- # * _ ! > | ` ] \n"), 2u);
  const auto short_page = read(page_with(counted_body(139)));
  ASSERT_FALSE(short_page.ok());
  EXPECT_EQ(short_page.error().detail, std::nullopt);
  const auto long_page = read(page_with(counted_body(140)));
  ASSERT_TRUE(long_page.ok());
  // The count is taken on the Markdown after conversion, so escapes added on the way must not
  // raise it above 140.
  EXPECT_EQ(counted_article_chars(long_page->markdown), 140u) << long_page->markdown;
}

// The og:title wins over the title element, and runs of spaces in it are collapsed. An author made
// of spaces gives no byline, the same as no author at all.
TEST(ArticleReader, TitleBylineAndSite) {
  const auto untitled = read("<html><body><p>" + prose(5) + "</p></body></html>");
  ASSERT_TRUE(untitled.ok());
  EXPECT_EQ(untitled->title, "example.org");
  EXPECT_EQ(untitled->byline, std::nullopt);
  const auto named = read(page_with("<p>" + prose(5) + "</p>",
                                    "<title>x</title><meta property=\"og:title\" content=\"  Night   tide \">"
                                    "<meta name=\"author\" content=\"   \"><meta property=\"og:site_name\" "
                                    "content=\"Harbour News\">"));
  ASSERT_TRUE(named.ok());
  EXPECT_EQ(named->title, "Night tide");
  EXPECT_EQ(named->byline, std::nullopt);
  EXPECT_EQ(named->site, std::optional<std::string>("Harbour News"));
  // The Markdown must end with one line feed, not with a blank line.
  EXPECT_TRUE(named->markdown.ends_with(".\n") && !named->markdown.ends_with("\n\n"));
}

// A page without text is refused as no article, with no detail, just like one that is too short.
TEST(ArticleReader, NoTextIsNoArticle) {
  const auto empty = read("<html><body><div></div></body></html>");
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.error().detail, std::nullopt);
}

}  // namespace
}  // namespace vorin
