/*
 * Builds books from small Markdown texts and compares the resulting tree of divisions, chapters,
 * scenes and blocks with one written out by hand. Cases about a single text go through blocks_of;
 * those about numbering, notes or counts make an input of several chapters and call build_book.
 * Whole values are compared, so a stray field or an extra block fails as well. The last tests
 * cover two helpers, the text cleaning and the table that hands out numbers.
 */
#include <gtest/gtest.h>

#include "core/export/build_book.hpp"
#include "core/export/clean_text.hpp"
#include "export_test_books.hpp"

namespace vorin {
namespace {

Inline note_inline(std::string id, uint32_t n) { return Inline{.kind = InlineKind::note, .id = std::move(id), .n = n}; }

// A heading in the text is pushed below the chapter titles: its level grows by the chapter level
// and stops at 6. With chapters at level 1, "#" becomes 2 and "######" stays 6.
TEST(BuildBook, HeadingsAndParts) {
  std::vector<Block> blocks = blocks_of("# Title\n\n###### x");
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].level, 2);
  EXPECT_EQ(blocks[1].level, 6);

  CompileInput input = input_of_chapters({{"a", "# T"}, {"b", ""}});
  EXPECT_EQ(build_book(input, true, {}).chapter_level, 1);
  // One part title anywhere moves the chapters of the whole book down a level. The heading "# T"
  // stands in the other division and still goes from 2 to 3.
  input.plan[1].part_title = "Part";
  Book book = build_book(input, true, {});
  EXPECT_EQ(book.chapter_level, 2);
  EXPECT_EQ(book.divisions[0].chapters[0].scenes[0].blocks[0].level, 3);
  EXPECT_TRUE(book.divisions[1].chapters[0].scenes[0].blocks.empty());
  EXPECT_TRUE(book.notes.empty());
}

// A picture leaves its paragraph and follows it as a block, and the spaces left on both sides of
// it merge into one. A closed comment vanishes, while an unclosed one stays as text and must not
// swallow the next paragraph. A vertical tab is a line break, a plain newline a space.
TEST(BuildBook, Paragraphs) {
  struct Case { std::string text; std::vector<Block> blocks; };
  // src stays as written in the text, while asset holds the path that includes the document's
  // folder.
  Block picture{.kind = BlockKind::image, .src = "p.png", .alt = "a", .title = "", .asset = "manuscript/p.png"};
  for (const Case& c : std::vector<Case>{
           {"![a](p.png)", {picture}},
           {"Text ![a](p.png) more", {para({text_inline("Text more")}), picture}},
           {"a\vb", {para({text_inline("a"), Inline{.kind = InlineKind::br}, text_inline("b")})}},
           {"line one\nline two", {para({text_inline("line one line two")})}},
           {"  a  *b  c*  ", {para({text_inline("a "), wrap(InlineKind::emph, {text_inline("b c")})})}},
           {"a\x01\f<!-- x -->b", {para({text_inline("a b")})}},
           {"<!-- note\n\nafter", {para({text_inline("<!-- note")}), para({text_inline("after")})}},
           {"```\n<!-- note\n```\n\nafter", {Block{.kind = BlockKind::code_block, .v = "<!-- note"}, para({text_inline("after")})}},
           {"<div>\nHello *you*\n</div>", {para({text_inline("Hello "), wrap(InlineKind::emph, {text_inline("you")})})}},
           {"a ~~b~~ `c`", {para({text_inline("a "), wrap(InlineKind::strike, {text_inline("b")}),
                                  text_inline(" "), Inline{.kind = InlineKind::code, .v = "c"}})}},
           {"- a\n- b", {Block{.kind = BlockKind::list, .items = {{para({text_inline("a")})}, {para({text_inline("b")})}}}}},
           {"3. a", {Block{.kind = BlockKind::list, .ordered = true, .start = 3, .items = {{para({text_inline("a")})}}}}},
           {"> q\n\n---", {Block{.kind = BlockKind::quote, .blocks = {para({text_inline("q")})}}, Block{.kind = BlockKind::scene_break}}},
       })
    EXPECT_EQ(blocks_of(c.text), c.blocks) << c.text;
}

TEST(BuildBook, OnlyAngleBracketLinksAreAutolinks) {
  // The source byte at the link's start decides, also on a paragraph's later
  // lines and inside block quotes, where columns are easy to get wrong.
  struct Case { std::string text; bool autolink; };
  // The row with "[<]" has a link whose text is "<", but its source begins with "[", so it is no
  // autolink. Another row has a "<" later on the line, which must not count either.
  for (const Case& c : std::vector<Case>{
           {"<https://x.org>", true},
           {"[https://x.org](https://x.org)", false},
           {"see https://x.org", false},
           {"first line\n  and <https://x.org>", true},
           {"first line\nand https://x.org <b>", false},
           {"> quoted\n> line <https://x.org>", true},
           {"> quoted\n> [<](https://x.org)", false},
           {"> > deep <https://x.org>", true},
       }) {
    std::vector<Block> blocks = blocks_of(c.text);
    // Steps into nested quotes down to the first list of blocks that does not open with one. The
    // pointer refers into blocks, which therefore has to stay alive and unchanged.
    const std::vector<Block>* list = &blocks;
    while (!list->empty() && list->front().kind == BlockKind::quote) list = &list->front().blocks;
    ASSERT_EQ(list->size(), 1u) << c.text;
    const Inline* link = nullptr;
    for (const Inline& in : list->front().c)
      if (in.kind == InlineKind::link) link = &in;
    ASSERT_NE(link, nullptr) << c.text;
    EXPECT_EQ(link->autolink, c.autolink) << c.text;
    EXPECT_EQ(link->url, "https://x.org") << c.text;
  }
}

// A note's id is the document's id, a hyphen and the label with spaces made underscores. Labels "a
// b" and "a_b" both give "d1-a_b", so the later one gets "-2". Numbers follow the first reference
// and run on through the book: a repeated reference keeps 1, and the second document's note is 4.
TEST(BuildBook, Footnotes) {
  Book book = build_book(
      input_of_chapters({{"a", "x[^a] y[^a] z[^a b] w[^a_b]\n\n[^a]: A.\n\n[^a b]: B.\n\n[^a_b]: C.\n\n[^free]: *Loose* end."},
                         {"b", "v[^a]\n\n[^a]: Other."}}),
      false, {});
  const auto& first = book.divisions[0].chapters[0].scenes[0].blocks[0].c;
  EXPECT_EQ(first, (std::vector<Inline>{text_inline("x"), note_inline("d1-a", 1), text_inline(" y"), note_inline("d1-a", 1),
                                        text_inline(" z"), note_inline("d1-a_b", 2), text_inline(" w"),
                                        note_inline("d1-a_b-2", 3)}));
  ASSERT_EQ(book.notes.size(), 4u);
  EXPECT_EQ(book.notes[0], (Note{"d1-a", {para({text_inline("A.")})}, 1}));
  EXPECT_EQ(book.notes[2], (Note{"d1-a_b-2", {para({text_inline("C.")})}, 3}));
  EXPECT_EQ(book.notes[3], (Note{"d2-a", {para({text_inline("Other.")})}, 4}));
  // A note that nothing refers to is left out of notes, and its text is reported here without the
  // emphasis.
  EXPECT_EQ(book.dropped, std::vector<std::string>{"Loose end.\n"});
}

TEST(BuildBook, NoteIdsOfTwoDocumentsNeverMeet) {
  // "ch-1" with label "x" and "ch" with label "1-x" both make "ch-1-x".
  CompileInput input = input_of_chapters({});
  // One division with one chapter, neither titled, holding both documents in this order; the
  // second one therefore gets the suffix.
  input.plan = {{std::nullopt, {PlannedChapter{std::nullopt, {"ch-1", "ch"}}}}};
  input.texts = {{"ch-1", "a[^x]\n\n[^x]: First."}, {"ch", "b[^1-x]\n\n[^1-x]: Second."}};
  Book book = build_book(input, false, {});
  ASSERT_EQ(book.notes.size(), 2u);
  EXPECT_EQ(book.notes[0], (Note{"ch-1-x", {para({text_inline("First.")})}, 1}));
  EXPECT_EQ(book.notes[1], (Note{"ch-1-x-2", {para({text_inline("Second.")})}, 2}));
}

// Progress is reported once before any document and once after each. The id "missing" has no text,
// yet it counts towards the total of 3 and leaves an empty scene in its place.
TEST(BuildBook, CountsAndProgress) {
  CompileInput input = input_of_chapters({{"a", "![x](a.png) ![y](b.png)"}, {"b", "text"}});
  input.plan[1].chapters[0].doc_ids.push_back("missing");
  input.excluded = 4;
  std::vector<std::pair<uint32_t, uint32_t>> calls;
  Book book = build_book(input, true, [&](uint32_t done, uint32_t total) { calls.emplace_back(done, total); });
  EXPECT_EQ(calls, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
  EXPECT_EQ(book.docs, 3u);
  EXPECT_EQ(book.excluded, 4u);
  EXPECT_EQ(book.images, 2u);
  EXPECT_TRUE(book.divisions[1].chapters[0].scenes[1].blocks.empty());
}

TEST(BuildBook, CleansText) {
  // Tab, newline, carriage return and DEL stay, vertical tab and form feed become spaces, and
  // \x01, U+FFFE and U+FFFF are dropped. What stays is allowed in XML 1.0; what is replaced or
  // dropped is not.
  EXPECT_EQ(clean_text(std::string("a\tb\nc\rd\ve\ff\x01g\x7f") + "\xEF\xBF\xBE\xEF\xBF\xBFh"), "a\tb\nc\rd e fg\x7fh");
  Book book = build_book(input_of_chapters({{"T\x02itle", "x"}}), true, {});
  EXPECT_EQ(book.divisions[0].chapters[0].title, "Title");
}

TEST(BuildBook, PushOrIndex) {
  std::unordered_map<std::string, uint32_t> table;
  // The number given is stored only when the key is new, so the second call with 5 still gives 1.
  EXPECT_EQ(push_or_index(table, "a", 1), 1u);
  EXPECT_EQ(push_or_index(table, "a", 5), 1u);
  // The result is a reference into the table, so adding 3 changes the stored 1 to 4.
  push_or_index(table, "a", 0) += 3;
  EXPECT_EQ(table["a"], 4u);
}

}  // namespace
}  // namespace vorin
