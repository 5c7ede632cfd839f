/*
 * Checks the Markdown writer from the whole book down to its single helpers, comparing the text it
 * returns with exact strings. Books come from build_book or are filled by hand, and inlines and
 * blocks are written on their own, so each escaping or indenting rule can be seen apart from the
 * layout of a book. A block that cannot be written gives no value instead of an empty string.
 */
#include <gtest/gtest.h>

#include "core/export/markdown_writer.hpp"
#include "export_test_books.hpp"

namespace vorin {
namespace {

TEST(MarkdownWriter, GoldenBook) {
  Book book = build_book(input_of_chapters({{"Opening", "Hello *world*."}}), true, {});
  EXPECT_EQ(md_write_book(book, "out-images"), "# My Book\n\n# Opening\n\nHello *world*.\n");
}

TEST(MarkdownWriter, BookLayout) {
  Book untitled = build_book(input_of_chapters({{"", "One."}}), false, {});
  // Removes the title whatever build_book made of the empty one, so the chapter is written as its
  // text alone.
  untitled.divisions[0].chapters[0].title.reset();
  EXPECT_EQ(md_write_book(untitled, "x"), "One.\n");

  CompileInput input = input_of_chapters({});
  input.plan = {{std::string("Part 1"), {PlannedChapter{std::string("1. Start"), {"a", "b"}}}}};
  // Both texts belong to the one planned chapter, so "* * *" is expected between them. The note
  // label "n" comes out as "b-n", with the id of its text in front, which keeps equal labels in
  // different texts apart.
  input.texts = {{"a", "A."}, {"b", "B[^n]\n\n[^n]: First.\n\n    Second."}};
  input.author = "Ann";
  input.title = "1. Start";
  Book book = build_book(input, true, {});
  EXPECT_EQ(md_write_book(book, "x"),
            "# 1\\. Start\n\n*Ann*\n\n# Part 1\n\n## 1. Start\n\nA.\n\n* * *\n\nB[^b-n]\n\n"
            "[^b-n]: First.\n\n    Second.\n");

  Book empty_note = book;
  // A note without blocks still gets its definition line, so the mark in the text keeps a target.
  empty_note.notes[0].blocks.clear();
  EXPECT_NE(md_write_book(empty_note, "x").find("\n[^b-n]:\n"), std::string::npos);
}

TEST(MarkdownWriter, EscapesText) {
  struct Case { std::string text; bool line_start; std::string written; };
  // Heading and list markers are escaped only at the start of a line, and for "12." the backslash
  // goes before the point, not the digits. Characters such as "*" are escaped anywhere.
  for (const Case& c : std::vector<Case>{
           {"# not a heading", true, "\\# not a heading"},
           {"+5 points", true, "\\+5 points"},
           {"3) three", true, "3\\) three"},
           {"12. twelve", true, "12\\. twelve"},
           {"a*b", true, "a\\*b"},
           {"1. Start", false, "1. Start"},
           {"- x", false, "- x"},
           {" - x", true, " - x"},
           {"(a.b) = ^c", true, "(a.b) = ^c"},
           {"!#&*<>[\\]_`{|}~", false, "\\!\\#\\&\\*\\<\\>\\[\\\\\\]\\_\\`\\{\\|\\}\\~"},
       })
    EXPECT_EQ(md_escape_text(c.text, c.line_start), c.written) << c.text;
}

TEST(MarkdownWriter, WritesInlines) {
  Inline code{.kind = InlineKind::code};
  auto code_of = [&](std::string v) {
    code.v = std::move(v);
    return md_write_inlines({code}, false);
  };
  // The fence is one backtick longer than the longest run inside: a run of two needs three. Text
  // that begins with a backtick also gets a space on both sides, as the next case shows.
  EXPECT_EQ(code_of("a``b"), "```a``b```");
  EXPECT_EQ(code_of("`x"), "`` `x ``");
  // CommonMark strips spaces only when both ends have one, so a single trailing space needs no
  // padding.
  EXPECT_EQ(code_of("x "), "`x `");

  Inline link{.kind = InlineKind::link, .c = {text_inline("t")}};
  link.url = "my file.md";
  EXPECT_EQ(md_write_inlines({link}, false), "[t](<my file.md>)");
  link.url = "a<b";
  // The space in the case before forces the angle-bracket form, and inside it "<" has to be
  // written as %3C.
  EXPECT_EQ(md_write_inlines({link}, false), "[t](<a%3Cb>)");
  link.url = "u";
  link.title = "say \"hi\" \\ now";
  EXPECT_EQ(md_write_inlines({link}, false), "[t](u \"say \\\"hi\\\" \\\\ now\")");
  Inline autolink{.kind = InlineKind::link, .c = {text_inline("https://x.org")}, .url = "https://x.org"};
  autolink.autolink = true;
  EXPECT_EQ(md_write_inlines({autolink}, false), "<https://x.org>");
  EXPECT_EQ(md_link_dest(""), "<>");

  // A line break puts the following text at the start of a line, so its "-" is escaped although it
  // is not first in the list of inlines.
  EXPECT_EQ(md_write_inlines({text_inline("a"), Inline{.kind = InlineKind::br}, text_inline("- x")}, true),
            "a\\\n\\- x");

  Inline old = wrap(InlineKind::del, {text_inline("old")});
  // With sub set, the deletion joins the insertion right after it into one substitution; standing
  // alone it falls back to a plain deletion.
  old.sub = true;
  EXPECT_EQ(md_write_inlines({old, wrap(InlineKind::ins, {text_inline("new")})}, false), "{~~old~>new~~}");
  EXPECT_EQ(md_write_inlines({old}, false), "{--old--}");
  Inline comment{.kind = InlineKind::comment, .c = {text_inline("text")}, .text = "a *note*"};
  EXPECT_EQ(md_write_inlines({comment}, false), "{==text==}{>>a *note*<<}");
  comment.c.clear();
  EXPECT_EQ(md_write_inlines({comment}, false), "{>>a *note*<<}");
}

TEST(MarkdownWriter, WritesBlocks) {
  Book book;
  // Holds the book by reference, so a picture added to it further down changes what later calls
  // return.
  auto write = [&](const Block& block) { return md_write_block(block, book, "pics"); };
  auto items = [](std::vector<std::string> texts) {
    std::vector<std::vector<Block>> out;
    for (auto& t : texts) out.push_back({para({text_inline(t)})});
    return out;
  };

  EXPECT_EQ(write(Block{.kind = BlockKind::heading, .c = {text_inline("# x")}, .level = 3}), "### \\# x");
  // The fence has at least three backticks and is longer than any run in the code: a run of four
  // needs five, a run of two still gets three.
  EXPECT_EQ(write(Block{.kind = BlockKind::code_block, .v = "a ```` b"}), "`````\na ```` b\n`````");
  EXPECT_EQ(write(Block{.kind = BlockKind::code_block, .v = "a `` b"}), "```\na `` b\n```");
  EXPECT_EQ(write(Block{.kind = BlockKind::code_block, .v = "```"}), "````\n```\n````");
  EXPECT_EQ(write(Block{.kind = BlockKind::scene_break}), "* * *");

  EXPECT_EQ(write(Block{.kind = BlockKind::list, .items = items({"a", "b", "c"})}), "- a\n- b\n- c");
  // Following lines are indented by the width of the marker, three columns for "7. " and four for
  // "10. "; otherwise they would fall out of the item.
  Block ordered{.kind = BlockKind::list, .ordered = true, .start = 7, .items = items({"a\nx", "b", "c"})};
  EXPECT_EQ(write(ordered), "7. a\n   x\n8. b\n9. c");
  ordered.start = 10;
  EXPECT_EQ(write(ordered), "10. a\n    x\n11. b\n12. c");

  // A second paragraph needs a blank line before it, while a list nested after one paragraph
  // follows directly.
  Block loose{.kind = BlockKind::list, .items = {{para({text_inline("one")}), para({text_inline("two")})}}};
  EXPECT_EQ(write(loose), "- one\n\n  two");
  Block nested{.kind = BlockKind::list,
               .items = {{para({text_inline("one")}), Block{.kind = BlockKind::list, .items = items({"in"})}}}};
  EXPECT_EQ(write(nested), "- one\n  - in");

  Block quote{.kind = BlockKind::quote, .blocks = {para({text_inline("q")}), Block{.kind = BlockKind::list, .items = items({"a", "b"})}}};
  EXPECT_EQ(write(quote), "> q\n>\n> - a\n> - b");

  Block image{.kind = BlockKind::image, .src = "p.png", .alt = "a [b]", .title = "", .asset = "_assets/my pic.png"};
  EXPECT_EQ(write(image), std::nullopt);
  // The same block returned no value before this entry existed. The link uses the file name with
  // its space as %20, not the asset path.
  book.image_files["_assets/my pic.png"] = ImageFile{.name = "my pic.png"};
  EXPECT_EQ(write(image), "![a \\[b\\]](pics/my%20pic.png)");
  image.title = "T";
  EXPECT_EQ(write(image), "![a \\[b\\]](pics/my%20pic.png \"T\")");
  image.asset.reset();
  EXPECT_EQ(write(image), std::nullopt);
  // The image has lost its asset by now, so the quote leaves it out together with the blank line
  // that would have followed it.
  Block quoted_image{.kind = BlockKind::quote, .blocks = {image, para({text_inline("q")})}};
  EXPECT_EQ(write(quoted_image), "> q");
}

TEST(MarkdownWriter, PrefixesLines) {
  // The second prefix is for the lines after the first, and on an empty line its trailing space is
  // cut. The next case shows that an empty first line keeps its prefix whole.
  EXPECT_EQ(md_prefix_lines("a\n\nb", "> ", "> "), "> a\n>\n> b");
  EXPECT_EQ(md_prefix_lines("", "- ", "  "), "- ");
  EXPECT_EQ(md_images_folder_name("book"), "book-images");
}

}  // namespace
}  // namespace vorin
