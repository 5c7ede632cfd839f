/*
 * Puts Markdown texts with front matter through the replacing and the removing of one key's block
 * and compares the whole text that comes back, so a byte changed elsewhere fails too.
 */
#include "core/documents/front_matter_key_block.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

TEST(FrontMatterKeyBlock, ReplacesOrRemovesTheKeyLineAndItsIndentedLines) {
  struct Case {
    const char* what;
    std::string text;
    // An empty optional means the text is refused rather than returned unchanged: the key is
    // missing or stands twice, there is no front matter, or it is not UTF-8.
    std::optional<std::string> replaced;  // with "family: [a]"
    std::optional<std::string> removed;
  };
  // Starts with the closing fence. The line after it holds the key's name, so a search that ran on
  // past the front matter could be noticed.
  const std::string body = "---\nBody # family:\n";
  const Case cases[] = {
      {"a block list", "---\nid: a\nfamily:\n  - x\n\t- y\nmeta: 1\n" + body,
       "---\nid: a\nfamily: [a]\nmeta: 1\n" + body, "---\nid: a\nmeta: 1\n" + body},
      {"a one-line key at the end", "---\nfamily: [b]  # kin\n" + body, "---\nfamily: [a]\n" + body, "---\n" + body},
      {"the opening fence's line end, a mark before it",
       "\xEF\xBB\xBF---\r\nid: a\r\nfamily:\r\n  - x\r\n---\r\nBody\r\n",
       "\xEF\xBB\xBF---\r\nid: a\r\nfamily: [a]\r\n---\r\nBody\r\n", "\xEF\xBB\xBF---\r\nid: a\r\n---\r\nBody\r\n"},
      {"items at the key's indentation are not its block", "---\nfamily:\n- x\n" + body,
       "---\nfamily: [a]\n- x\n" + body, "---\n- x\n" + body},
      {"a blank line ends the block", "---\nfamily:\n  - x\n\n  - y\n" + body, "---\nfamily: [a]\n\n  - y\n" + body,
       "---\n\n  - y\n" + body},
      {"a key standing twice", "---\nfamily: []\nfamily: []\n" + body, std::nullopt, std::nullopt},
      {"a missing key", "---\nid: a\n" + body, std::nullopt, std::nullopt},
      {"a longer key is another key", "---\nfamily_name: x\n" + body, std::nullopt, std::nullopt},
      {"no front matter", "family: [b]\n", std::nullopt, std::nullopt},
      {"front matter that is not UTF-8", "---\nid: \xFF\nfamily: []\n" + body, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // The new line is passed without a line end; in the CRLF case the result must still end it
    // with "\r\n".
    EXPECT_EQ(replace_front_matter_key_block(c.text, "family", "family: [a]"), c.replaced) << c.what;
    EXPECT_EQ(remove_front_matter_key_block(c.text, "family"), c.removed) << c.what;
  }
}

}  // namespace
}  // namespace vorin
