/*
 * Checks how suggestion and comment marks in Markdown turn into inlines under each export setting.
 * Most tests build a book from a short text and compare the inlines that come out. The Markers
 * test works one stage earlier, on the marker characters that ir_text_with_critic puts into the
 * text and on the functions that read them back or remove them.
 */
#include <gtest/gtest.h>

#include "core/export/book.hpp"
#include "core/export/export_critic.hpp"
#include "export_test_books.hpp"

namespace vorin {
namespace {

constexpr auto kAccept = CompileSuggestions::accept;
constexpr auto kReject = CompileSuggestions::reject;
constexpr auto kMarked = CompileSuggestions::marked;
constexpr auto kKeep = CompileComments::keep;
constexpr auto kDrop = CompileComments::drop;

// The list c holds the inlines the comment covers; it is empty for a comment that marks only a
// point in the text.
Inline comment_inline(uint32_t n, std::string text, std::vector<Inline> c) {
  return Inline{.kind = InlineKind::comment, .c = std::move(c), .n = n, .text = std::move(text)};
}

TEST(ExportCritic, MarksBySetting) {
  // The sub flag sets the deleted half of a replacement apart from a plain deletion, so the two do
  // not compare equal.
  Inline old = wrap(InlineKind::del, {text_inline("old")});
  old.sub = true;
  struct Case { std::string text; CompileSuggestions suggestions; CompileComments comments; std::vector<Inline> inlines; };
  // Dropping a comment at the end of a line also loses the space before it, so "x " becomes "x".
  // In the last row the text itself holds U+FDD0, a character used for markers; it is removed, so
  // that it cannot be taken for one.
  for (const Case& c : std::vector<Case>{
           {"a {++b ++}c", kAccept, kDrop, {text_inline("a b c")}},
           {"a {++b ++}c", kReject, kDrop, {text_inline("a c")}},
           {"a {++b ++}c", kMarked, kDrop, {text_inline("a "), wrap(InlineKind::ins, {text_inline("b ")}), text_inline("c")}},
           {"a {--b--} c", kMarked, kDrop, {text_inline("a "), wrap(InlineKind::del, {text_inline("b")}), text_inline(" c")}},
           {"{~~old~>new~~}", kMarked, kDrop, {old, wrap(InlineKind::ins, {text_inline("new")})}},
           {"{~~old~>new~~}", kReject, kDrop, {text_inline("old")}},
           {"{==text==}{>>note<<}", kAccept, kKeep, {comment_inline(1, "note", {text_inline("text")})}},
           {"{==text==}{>>note<<}", kMarked, kKeep, {comment_inline(1, "note", {text_inline("text")})}},
           {"{==text==}{>>note<<}", kMarked, kDrop, {text_inline("text")}},
           {"x {>>note<<}", kAccept, kKeep, {text_inline("x "), comment_inline(1, "note", {})}},
           {"x {>>note<<}", kAccept, kDrop, {text_inline("x")}},
           // The insertion straddles the emphasis: converted again, rendered as accepted.
           {"{++a *b++} c*", kMarked, kDrop, {text_inline("a "), wrap(InlineKind::emph, {text_inline("b c")})}},
           // The close marker falls inside a code span: the insertion becomes plain text.
           {"x {++`a++} b` c", kMarked, kDrop, {text_inline("x "), Inline{.kind = InlineKind::code, .v = "a b"}, text_inline(" c")}},
           {"a\xEF\xB7\x90" "b", kMarked, kKeep, {text_inline("ab")}},
       }) {
    std::vector<Block> blocks = blocks_of(c.text, c.suggestions, c.comments);
    // Stops the test on a wrong count, since the next line reads the first block.
    ASSERT_EQ(blocks.size(), 1u) << c.text;
    EXPECT_EQ(blocks[0].c, c.inlines) << c.text;
  }
}

TEST(ExportCritic, CommentIdsRunThroughTheBook) {
  Book book = build_book(input_of_chapters({{"a", "x {>>one<<} y {>>two<<}"}, {"b", "z {>>three<<}"}}, kAccept, kKeep),
                         false, {});
  // The two chapters lie in separate divisions, so ids of 1, 2 and then 3 show that the count does
  // not restart.
  std::vector<uint32_t> ids;
  for (const Division& division : book.divisions)
    for (const Inline& in : division.chapters[0].scenes[0].blocks[0].c)
      if (in.kind == InlineKind::comment) ids.push_back(in.n);
  EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2, 3}));
}

TEST(ExportCritic, Markers) {
  // One insertion makes one record and two markers, an opening and a closing one, and both carry
  // the record's index 0.
  MarkedText marked = ir_text_with_critic("{++a++}", kMarked, kDrop, {});
  ASSERT_EQ(marked.records.size(), 1u);
  EXPECT_EQ(change_marker_ids(marked.text), (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(remove_change_markers(marked.text), "a");

  // Record 26 opens as U+FDD0, U+FDE1, U+FDEA, U+FDD3.
  std::vector<MarkerSegment> segments = segment_markers("x\xEF\xB7\x90\xEF\xB7\xA1\xEF\xB7\xAA\xEF\xB7\x93y");
  // The digits are in base 16 and count from U+FDE0, so U+FDE1 and U+FDEA are 1 and 10, and 1 * 16
  // + 10 gives 26. The segments are the text "x", the marker and the text "y".
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(segments[1].kind, SegmentKind::open);
  EXPECT_EQ(segments[1].index, 26u);
  EXPECT_EQ(segments[2].text, "y");
  // A kind without digits gives no segment.
  EXPECT_EQ(segment_markers("a\xEF\xB7\x90\xEF\xB7\x93" "b").size(), 2u);
  // U+FDCF lies just below U+FDD0 and shares its first two UTF-8 bytes, so the third byte has to
  // be checked as well.
  EXPECT_FALSE(has_change_markers("plain \xEF\xB7\x8F text"));
}

TEST(ExportCritic, BookHasChanges) {
  // The insertion sits in link text inside a note, so it is found only if the search goes into
  // both.
  Book book = build_book(input_of_chapters({{"a", "x[^n]\n\n[^n]: [see {++more++}](u) {>>c<<}"}}, kMarked, kKeep), false, {});
  EXPECT_TRUE(book_has_changes(book));
  EXPECT_EQ(note_comment_count(book), 1u);
  EXPECT_FALSE(book_has_changes(build_book(input_of_chapters({{"a", "{++x++}"}}), false, {})));
}

}  // namespace
}  // namespace vorin
