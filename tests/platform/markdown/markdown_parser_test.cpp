/*
 * Checks parse_markdown under its two option sets by parsing small texts and comparing a dump of
 * the whole tree, source positions included, with an expected string. Each table row becomes its
 * own named test through the parameterized fixture. Two plain tests cover what the table does not:
 * whether a list is tight, and input nested far deeper than real documents.
 */
#include "platform/markdown/markdown_parser.hpp"

#include <gtest/gtest.h>

#include "support/markdown_dump.hpp"

namespace vorin {
namespace {

struct TreeCase {
  // Used as the test's name, so it must be unique and hold only letters, digits and underscores.
  const char* name;
  bool for_export;  // the export options, else the options for review marks
  std::string text;
  // Positions are line:column from 1, with the end included. In "a *b* **c**" the emphasis is
  // 1:3-1:5 with its stars, while its text b is 1:4-1:4; the strong part is 1:7-1:11 and its c is
  // 1:9-1:9. An empty node ends before it starts, like the missing table cell at 3:6-3:5.
  std::string tree;  // dump_markdown with positions
};

// Adds nothing to the gtest base; it only gives the table rows a suite to run in.
class MarkdownParserTest : public ::testing::TestWithParam<TreeCase> {};

TEST_P(MarkdownParserTest, BuildsTreeWithPositions) {
  const TreeCase& c = GetParam();
  // The same text can give different trees: the export options read strikethrough and bare links
  // but no tables, the options for marks read tables but neither of the other two.
  const MdNode document = parse_markdown(
      c.text, c.for_export ? markdown_options_for_export() : markdown_options_for_marks());
  // Comparing the full dump means that a node in the wrong place, or one column off, fails the
  // row.
  EXPECT_EQ(testing::dump_markdown(document), c.tree);
}

const TreeCase kCases[] = {
    {"emphasis_and_strong", true, "a *b* **c**",
     "doc@1:1-1:11 [para@1:1-1:11 [text@1:1-1:2 \"a \", emph@1:3-1:5 [text@1:4-1:4 \"b\"], "
     "text@1:6-1:6 \" \", strong@1:7-1:11 [text@1:9-1:9 \"c\"]]]"},
    {"columns_on_continuation_lines", true, "first line\nsecond *em*",
     "doc@1:1-2:11 [para@1:1-2:11 [text@1:1-1:10 \"first line\", softbreak@1:11-1:11, "
     "text@2:1-2:7 \"second \", emph@2:8-2:11 [text@2:9-2:10 \"em\"]]]"},
    {"columns_in_block_quote", true, "> a\n> *b*",
     "doc@1:1-2:5 [quote@1:1-2:5 [para@1:3-2:5 [text@1:3-1:3 \"a\", softbreak@1:4-1:4, "
     "emph@2:3-2:5 [text@2:4-2:4 \"b\"]]]]"},
    {"unreferenced_footnote_stays", true, "[^a]: note\n\ntext",
     "doc@1:1-3:4 [footnote_def@1:1-1:10 ^a [para@1:7-1:10 [text@1:7-1:10 \"note\"]], "
     "para@3:1-3:4 [text@3:1-3:4 \"text\"]]"},
    {"referenced_footnote_not_moved", true, "x[^Note]\n\n[^Note]: n\n\ny",
     "doc@1:1-5:1 [para@1:1-1:8 [text@1:1-1:1 \"x\", footnote_ref@1:2-1:8 ^Note], "
     "footnote_def@3:1-3:10 ^Note [para@3:10-3:10 [text@3:10-3:10 \"n\"]], "
     "para@5:1-5:1 [text@5:1-5:1 \"y\"]]"},
    {"footnote_label_with_space", true, "x[^a b]\n\n[^a b]: n",
     "doc@1:1-3:9 [para@1:1-1:7 [text@1:1-1:1 \"x\", footnote_ref@1:2-1:7 ^a b], "
     "footnote_def@3:1-3:9 ^a b [para@3:9-3:9 [text@3:9-3:9 \"n\"]]]"},
    {"undefined_footnote_is_text", true, "x[^none]",
     "doc@1:1-1:8 [para@1:1-1:8 [text@1:1-1:8 \"x[^none]\"]]"},
    {"single_tilde_is_text", true, "~a~ ~~b~~",
     "doc@1:1-1:9 [para@1:1-1:9 [text@1:1-1:4 \"~a~ \", strike@1:5-1:9 [text@1:7-1:7 \"b\"]]]"},
    {"strike_off_for_marks", false, "~~b~~",
     "doc@1:1-1:5 [para@1:1-1:5 [text@1:1-1:5 \"~~b~~\"]]"},
    {"bare_link", true, "go to www.example.com.",
     "doc@1:1-1:22 [para@1:1-1:22 [text@1:1-1:6 \"go to \", "
     "link@1:7-1:21 <http://www.example.com> [text@1:7-1:21 \"www.example.com\"], "
     "text@1:22-1:22 \".\"]]"},
    // Bare web addresses are never links while a "[" or "![" is open, and an
    // angle-bracket link holds no space, "<" or ">": each tree is the one a
    // GitHub-flavoured Markdown reader gives.
    {"address_as_link_text", true, "[https://example.org/x](https://example.org/x)",
     "doc@1:1-1:46 [para@1:1-1:46 [link@1:1-1:46 <https://example.org/x> [text@1:2-1:22 \"https://example.org/x\"]]]"},
    {"address_in_picture_text", true, "![photo from www.example.org/photos](p.png)",
     "doc@1:1-1:43 [para@1:1-1:43 [image@1:1-1:43 <p.png> [text@1:3-1:35 \"photo from www.example.org/photos\"]]]"},
    {"address_in_text_of_a_link_then_one_after", true, "[a www.b.org](u) www.c.org",
     "doc@1:1-1:26 [para@1:1-1:26 [link@1:1-1:16 <u> [text@1:2-1:12 \"a www.b.org\"], "
     "text@1:17-1:17 \" \", link@1:18-1:26 <http://www.c.org> [text@1:18-1:26 \"www.c.org\"]]]"},
    {"address_in_brackets_that_make_no_link", true, "see [www.a.org] and (www.b.org)",
     "doc@1:1-1:31 [para@1:1-1:31 [text@1:1-1:21 \"see [www.a.org] and (\", "
     "link@1:22-1:30 <http://www.b.org> [text@1:22-1:30 \"www.b.org\"], text@1:31-1:31 \")\"]]"},
    {"address_after_an_unclosed_bracket", true, "a [b [c] www.d.org",
     "doc@1:1-1:18 [para@1:1-1:18 [text@1:1-1:18 \"a [b [c] www.d.org\"]]"},
    {"address_between_bracketed_words", true, "[x] www.a.org [y]",
     "doc@1:1-1:17 [para@1:1-1:17 [text@1:1-1:4 \"[x] \", "
     "link@1:5-1:13 <http://www.a.org> [text@1:5-1:13 \"www.a.org\"], text@1:14-1:17 \" [y]\"]]"},
    {"picture_in_link_with_address_text", true, "[![www.a.org](p.png)](u)",
     "doc@1:1-1:24 [para@1:1-1:24 [link@1:1-1:24 <u> [image@1:2-1:20 <p.png> [text@1:4-1:12 \"www.a.org\"]]]]"},
    {"email_in_link_text_stays_text", true, "[a@b.org](x) [c@d.org]",
     "doc@1:1-1:22 [para@1:1-1:22 [link@1:1-1:12 <x> [text@1:2-1:8 \"a@b.org\"], text@1:13-1:14 \" [\", "
     "link@1:15-1:21 <mailto:c@d.org> [text@1:15-1:21 \"c@d.org\"], text@1:22-1:22 \"]\"]]"},
    {"angle_link_holding_lt", true, "<https://example.org/path?x=<y>>",
     "doc@1:1-1:32 [para@1:1-1:32 [text@1:1-1:1 \"<\", "
     "link@1:2-1:28 <https://example.org/path?x=> [text@1:2-1:28 \"https://example.org/path?x=\"], "
     "html@1:29-1:31 \"<y>\", text@1:32-1:32 \">\"]]"},
    {"angle_link_with_space", true, "<https://a.org/ b>",
     "doc@1:1-1:18 [para@1:1-1:18 [text@1:1-1:1 \"<\", "
     "link@1:2-1:15 <https://a.org/> [text@1:2-1:15 \"https://a.org/\"], text@1:16-1:18 \" b>\"]]"},
    {"angle_link_schemes", true, "<ab:x> <a:x> <a_b:x> <https:> <abcdefghijabcdefghijabcdefghijab:x> "
     "<abcdefghijabcdefghijabcdefghijabc:x>",
     "doc@1:1-1:104 [para@1:1-1:104 [link@1:1-1:6 <ab:x> [text@1:2-1:5 \"ab:x\"], "
     "text@1:7-1:21 \" <a:x> <a_b:x> \", link@1:22-1:29 <https:> [text@1:23-1:28 \"https:\"], "
     "text@1:30-1:30 \" \", "
     "link@1:31-1:66 <abcdefghijabcdefghijabcdefghijab:x> [text@1:32-1:65 \"abcdefghijabcdefghijabcdefghijab:x\"], "
     "text@1:67-1:104 \" <abcdefghijabcdefghijabcdefghijabc:x>\"]]"},
    {"no_bare_link_for_marks", false, "www.example.com",
     "doc@1:1-1:15 [para@1:1-1:15 [text@1:1-1:15 \"www.example.com\"]]"},
    {"links_and_images", true, "[a](u \"t\") ![b](p.png) [c][r]\n\n[r]: /x",
     "doc@1:1-3:7 [para@1:1-1:29 [link@1:1-1:10 <u> [text@1:2-1:2 \"a\"], text@1:11-1:11 \" \", "
     "image@1:12-1:22 <p.png> [text@1:14-1:14 \"b\"], text@1:23-1:23 \" \", "
     "link@1:24-1:29 </x> [text@1:25-1:25 \"c\"]]]"},
    {"code_html_and_breaks", true, "`c` <b>x</b>  \ny\\\nz",
     "doc@1:1-3:1 [para@1:1-3:1 [code@1:1-1:3 \"c\", text@1:4-1:4 \" \", html@1:5-1:7 \"<b>\", "
     "text@1:8-1:8 \"x\", html@1:9-1:12 \"</b>\", linebreak@1:13-1:15, text@2:1-2:1 \"y\", "
     "linebreak@2:2-2:3, text@3:1-3:1 \"z\"]]"},
    {"table_for_marks", false, "| a | b |\n|---|:-:|\n| c |",
     "doc@1:1-3:5 [table@1:1-3:5 [row@1:1-1:9 [cell@1:3-1:3 [text@1:3-1:3 \"a\"], "
     "cell@1:7-1:7 [text@1:7-1:7 \"b\"]], row@3:1-3:5 [cell@3:3-3:3 [text@3:3-3:3 \"c\"], "
     "cell@3:6-3:5]]]"},
    {"no_table_for_export", true, "| a |\n|---|",
     "doc@1:1-2:5 [para@1:1-2:5 [text@1:1-1:5 \"| a |\", softbreak@1:6-1:6, "
     "text@2:1-2:5 \"|---|\"]]"},
    {"blocks", true, "# H #\n\n```js\nx\n```\n\n    y\n\n<div>\nz\n</div>\n\n***\nS\n-",
     "doc@1:1-15:1 [heading1@1:1-1:5 [text@1:3-1:3 \"H\"], code_block@3:1-5:3 \"x\n\", "
     "code_block@7:5-7:5 \"y\n\", html_block@9:1-11:6 \"<div>\nz\n</div>\", hr@13:1-13:3, "
     "heading2@14:1-15:1 [text@14:1-14:1 \"S\"]]"},
    {"lists", true, "- a\n- b\n\n1. c\n2. d",
     "doc@1:1-5:4 [list@1:1-2:3 [item@1:1-1:3 [para@1:3-1:3 [text@1:3-1:3 \"a\"]], "
     "item@2:1-2:3 [para@2:3-2:3 [text@2:3-2:3 \"b\"]]], list@4:1-5:4 [item@4:1-4:4 "
     "[para@4:4-4:4 [text@4:4-4:4 \"c\"]], item@5:1-5:4 [para@5:4-5:4 [text@5:4-5:4 \"d\"]]]]"},
    {"reference_definition_only", true, "[r]: /x \"title\"",
     "doc@1:1-1:15"},
    {"crlf_and_lone_cr", true, "a\r\nb\rc",
     "doc@1:1-3:1 [para@1:1-3:1 [text@1:1-1:1 \"a\", softbreak@1:2-1:2, text@2:1-2:1 \"b\", "
     "softbreak@2:2-2:2, text@3:1-3:1 \"c\"]]"},
};

// The lambda names each test after its row, as in
// Cases/MarkdownParserTest.BuildsTreeWithPositions/bare_link. The prefix Cases also keeps these
// tests in a suite apart from the plain tests below, which share the name MarkdownParserTest.
INSTANTIATE_TEST_SUITE_P(Cases, MarkdownParserTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The dump does not show whether a list is tight, as the lists row above shows, so the flag is
// read from the node directly.
TEST(MarkdownParserTest, ListTightness) {
  const MdNode tight = parse_markdown("- a\n- b", markdown_options_for_export());
  // The blank line between the items is the only difference from the tight text, and it is what
  // makes a list loose.
  const MdNode loose = parse_markdown("- a\n\n- b", markdown_options_for_export());
  // The list is the document's first child; at() throws if the parser produced no block at all,
  // where plain indexing would be undefined.
  EXPECT_TRUE(tight.children.at(0)->tight);
  EXPECT_FALSE(loose.children.at(0)->tight);
}

// Passes when each parse returns without exhausting the stack or failing; the shape of the
// resulting tree is not checked.
TEST(MarkdownParserTest, DeepNestingStaysBounded) {
  // The three texts strain different parts of the syntax: block quotes inside one another, runs of
  // emphasis marks, and open brackets waiting for a match.
  const std::string quotes(100000, '>');
  const std::string stars = std::string(50000, '*') + "x" + std::string(50000, '*');
  const std::string brackets = std::string(50000, '[') + "x" + std::string(50000, ']');
  for (const std::string& text : {quotes, stars, brackets}) {
    // The tree is destroyed at the end of each pass, so freeing it also has to cope with whatever
    // depth the parser built.
    const MdNode document = parse_markdown(text, markdown_options_for_export());
    EXPECT_EQ(document.type, MdNodeType::Document);
  }
}

}  // namespace
}  // namespace vorin
