/*
 * Checks the path from Markdown text to the pictures it uses. Links are first found in the text
 * with fenced and inline code left out, then each destination is resolved against the folder of
 * the document holding it. The last test runs both stages together and keeps just the picture
 * files under _assets.
 */
#include "core/assets/image_links.hpp"

#include <gtest/gtest.h>

#include "core/files/asset_link.hpp"
#include "core/assets/asset_paths.hpp"

namespace vorin {
namespace {

using Texts = std::vector<std::string>;

// Gives destinations as written in the text, with brackets, titles and escapes removed but no path
// resolved.
Texts destinations(std::string_view text) { return asset_paths_in_text(text); }

TEST(ImageLinks, FindsLinksOutsideCode) {
  struct Case {
    std::string name;
    std::string text;
    Texts found;
  };
  // A link counts when its whole syntax closes, so an unclosed title or parenthesis gives nothing,
  // while an empty destination still gives an empty string. A fence ends at a run of the same
  // character at least as long as its opener with no text after it: four backticks aren't closed
  // by three. Four blanks of indent make a line no fence at all, so the link below it counts.
  const std::vector<Case> cases = {
      {"plain", "A ![cat](a.png) b", {"a.png"}},
      {"title in double quotes", "![c](a.png \"A title\")", {"a.png"}},
      {"title in single quotes and parentheses", "![c](a.png 'x') ![d](b.png (y))", {"a.png", "b.png"}},
      {"angle brackets with blanks and a title", "![c](<../_assets/a b.png> \"t\")", {"../_assets/a b.png"}},
      {"angle brackets with escapes", "![c](<a\\>b.png>)", {"a>b.png"}},
      {"line feed inside angle brackets", "![c](<a\nb.png>)", {}},
      {"nested parentheses", "![c](a(1)(2).png)", {"a(1)(2).png"}},
      {"unbalanced parenthesis ends the destination", "![c](a(1.png)", {}},
      {"escaped parenthesis", "![c](a\\).png)", {"a).png"}},
      {"space before the destination and line break before the parenthesis", "![c](\n  a.png\n)", {"a.png"}},
      {"no parenthesis right after the bracket", "![c] (a.png)", {}},
      {"reference style", "![c][ref]\n\n[ref]: a.png", {}},
      {"nested brackets in the alt text", "![a [b] c](x.png)", {"x.png"}},
      {"code span in the alt text", "![a `]` b](x.png)", {"x.png"}},
      {"escaped opening", "\\![c](a.png)", {}},
      {"inside a code span", "`![c](a.png)` and ``x ![d](b.png) ` y``", {}},
      {"a fence opener with text after it hides the rest", "``` ![c](a.png)", {}},
      {"unmatched backticks are text", "x `` ![c](a.png)", {"a.png"}},
      {"unmatched single backtick is text", "a ` b ![c](a.png)", {"a.png"}},
      {"unclosed title", "![c](a.png \"t)", {}},
      {"text after the title", "![c](a.png \"t\" x)", {}},
      {"empty destination", "![c]()", {""}},
      {"a link around a link", "![a ![b](x.png)](y.png)", {"y.png"}},
      {"invalid UTF-8 destination", "![c](a\xff.png)", {}},
      {"two in a row", "![a](1.png)![b](2.png)", {"1.png", "2.png"}},
      {"fenced with backticks", "```\n![c](a.png)\n```\n![d](b.png)", {"b.png"}},
      {"fenced with tildes, backticks inside", "~~~\n```\n![c](a.png)\n~~~\n![d](b.png)", {"b.png"}},
      {"fence needs a closing run at least as long", "````\n```\n![c](a.png)\n````\n![d](b.png)", {"b.png"}},
      {"closing fence with text after it does not close", "```\n``` x\n![c](a.png)\n```\n![d](b.png)",
       {"b.png"}},
      {"unclosed fence hides the rest", "```\n![c](a.png)", {}},
      {"fence indented by three blanks", "   ```\n![c](a.png)\n   ```", {}},
      {"indented line is no fence and its link counts", "    ```\n    ![c](a.png)", {"a.png"}},
      {"carriage returns", "```\r\n![c](a.png)\r\n```\r\n![d](b.png)\r\n", {"b.png"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(destinations(c.text), c.found);
  }
}

TEST(ImageLinks, OffsetsAndAltText) {
  const std::string text = "x ![The *cat*](a.png \"t\")\n```\n![n](n.png)\n```\n![](b.png)";
  const auto links = image_links_in_text(text);
  ASSERT_EQ(links.size(), 2u);
  // The end is one past the closing parenthesis: the link starts at 2 and is 23 bytes long, so it
  // ends at 25. The alt text keeps its Markdown marks.
  EXPECT_EQ(links[0], (ImageLink{2, 25, "a.png", "The *cat*"}));
  // Offsets count in the original text even after a fence, which is why masking must not change
  // the length.
  EXPECT_EQ(text.substr(links[1].start, links[1].end - links[1].start), "![](b.png)");
  EXPECT_EQ(links[1].alt, "");
  EXPECT_EQ(mask_fenced_code("a\n```\r\nb\n```\nc").size(), 14u);
  // Fence lines and their content turn into blanks of equal length, while line breaks, carriage
  // returns included, stay in place.
  EXPECT_EQ(mask_fenced_code("a\n```\r\nb\n```\nc"), "a\n   \r\n \n   \nc");
}

TEST(ImageLinks, ResolvingDestinations) {
  struct Case {
    std::string doc;
    std::string destination;
    std::optional<std::string> path;
  };
  // For "../_assets/a%20b.png?x=1#top" the query and fragment go, %20 becomes a blank, and ".."
  // leads from manuscript to the project root. With two _assets parts the last one counts. URLs,
  // drive letters, absolute paths, backslashes, bad escapes and climbing above the root give no
  // path. A result may lie outside _assets, as the last row shows.
  const std::vector<Case> cases = {
      {"manuscript/ch1.md", "<../_assets/a b.png>", "_assets/a b.png"},
      {"manuscript/ch1.md", "../_assets/a%20b.png?x=1#top", "_assets/a b.png"},
      {"manuscript/deep/ch1.md", "../../_assets/x.png", "_assets/x.png"},
      {"manuscript/ch1.md", "x/_assets/y/_assets/z.png", "_assets/z.png"},
      {"manuscript/ch1.md", "_assets/../x.png", std::nullopt},
      {"manuscript/ch1.md", "_assets", std::nullopt},
      {"manuscript/ch1.md", "https://example.com/a.png", std::nullopt},
      {"manuscript/ch1.md", "C:/a.png", std::nullopt},
      {"manuscript/ch1.md", "/etc/a.png", std::nullopt},
      {"manuscript/ch1.md", "a\\b.png", std::nullopt},
      {"manuscript/ch1.md", "a%zz.png", std::nullopt},
      {"manuscript/ch1.md", "../../x.png", std::nullopt},
      {"manuscript/ch1.md", "../.vorin/x.png", std::nullopt},
      {"manuscript/ch1.md", "./img/./x.png", "manuscript/img/x.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.destination);
    EXPECT_EQ(parse_asset_link(c.doc, c.destination), c.path);
  }
}

TEST(ImageLinks, AssetPathsOfText) {
  const std::string text =
      "![a](../_assets/b.png) ![b](../_assets/a.png) ![c](../_assets/b.png)\n"
      "![d](../_assets/notes.pdf) ![e](img/x.png) ![f](https://x/_assets/y.png)\n"
      "```\n![g](../_assets/hidden.png)\n```\n";
  // Sorted and without repeats. The PDF, the picture outside _assets, the web address and the
  // fenced link are dropped.
  EXPECT_EQ(asset_paths_of_text("manuscript/ch1.md", text),
            (Texts{"_assets/a.png", "_assets/b.png"}));
  EXPECT_EQ(asset_link_path("manuscript/ch1.md", "../_assets/C.JPEG"), "_assets/C.JPEG");
}

}  // namespace
}  // namespace vorin
