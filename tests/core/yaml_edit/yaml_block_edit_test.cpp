// The project file's block editor: the line-keeping edit of one top-level key,
// its list step and its one-line text step.

#include <gtest/gtest.h>

#include "core/yaml_edit/yaml_block_edit.hpp"

namespace vorin {
namespace {

// Anchors are tried from left to right and a missing key goes after the first one the text has.
// With id, lang and title present, plotlines lands after lang, although title stands later in the
// file.
constexpr std::string_view kPlotlinesAfter[] = {"statuses", "labels", "targets", "lang", "title", "id"};
constexpr std::string_view kSynopsisAfter[] = {"logline", "title", "id"};
// Keys named here come first and in this order; other keys follow alphabetically, as the alpha and
// zeta item in ItemText shows.
constexpr std::string_view kItemOrder[] = {"id", "name", "color"};

// The arguments come in another order than the fields of ItemEdit. old is the item's index in the
// list before the edit, and is left empty for an item that is new or rewritten.
ItemEdit item(std::string id, std::string text, bool unchanged = false, std::optional<std::size_t> old = {}) {
  return ItemEdit{unchanged, old, std::move(id), std::move(text)};
}

// An empty value asks for the key to be removed. An empty expected result means the editor refuses
// the text, which differs from handing it back unchanged as it does when the key to remove is
// missing.
TEST(BlockEditor, BookLines) {
  struct Case {
    const char* name;
    std::string text;
    const char* key;
    std::optional<std::string> value;
    std::optional<std::string> expected;
  };
  // A block is the key line with the lines that belong to it, and the edit replaces it as a whole.
  // For the value over several lines, all three lines give way to one and the comment is lost; in
  // the blank line row the block ends early, so the indented stray line survives. New lines take
  // the line end of the text, as the CRLF row shows.
  const Case cases[] = {
      {"the comment of the key line stays", "id: p\nlogline: Old   # note\ntitle: T\n", "logline", "New",
       "id: p\nlogline: New   # note\ntitle: T\n"},
      {"removing takes the comment along", "id: p\nlogline: Old   # note\ntitle: T\n", "logline", std::nullopt,
       "id: p\ntitle: T\n"},
      {"a value over several lines loses its key line's comment", "logline: # c\n  two\n  lines\nid: p\n",
       "logline", "One", "logline: One\nid: p\n"},
      {"a missing key goes after the first of its anchors", "id: p\nlogline: L\nlang: en\n", "synopsis", "S",
       "id: p\nlogline: L\nsynopsis: S\nlang: en\n"},
      {"with no anchor at the end, a line end added first", "lang: en", "synopsis", "S", "lang: en\nsynopsis: S\n"},
      {"removing a missing key changes nothing", "id: p\n", "synopsis", std::nullopt, "id: p\n"},
      {"a key standing twice is not edited", "synopsis: a\nsynopsis: b\n", "synopsis", "c", std::nullopt},
      {"not UTF-8", "synopsis: \xFF\n", "synopsis", "c", std::nullopt},
      {"CRLF lines", "id: p\r\nsynopsis: a\r\n", "synopsis", "b", "id: p\r\nsynopsis: b\r\n"},
      {"a single quote is double-quoted", "id: p\n", "synopsis", "it's", "id: p\nsynopsis: \"it's\"\n"},
      {"a blank line ends the block", "synopsis: a\n\n  stray\n", "synopsis", "b", "synopsis: b\n\n  stray\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(edit_project_yaml_block(c.text, c.key, kSynopsisAfter, book_line_step(c.key, c.value)), c.expected);
  }
}

TEST(BlockEditor, Lists) {
  // The three items differ on purpose: a flow mapping, a block mapping with a comment above it,
  // one on its first line and a key the edits don't know, and a plain scalar.
  const std::string file =
      "id: p  # project\n"
      "plotlines:   # the lines\n"
      "  - {id: a, name: A}\n"
      "  # above b\n"
      "  - id: b   # bee\n"
      "    name: B\n"
      "    extra: kept\n"
      "  - c\n"
      "lang: en\n";
  // These ids must match the items in the text one for one, since the old index of an edit is only
  // meaningful while both lists agree.
  const std::vector<std::optional<std::string>> old_ids = {"a", "b", "c"};
  struct Case {
    const char* name;
    std::string text;
    std::vector<ItemEdit> edits;
    std::vector<std::optional<std::string>> old_ids;
    std::string expected;
  };
  // For an unchanged item the file's own lines are used and the text of the edit is ignored: a
  // comes out as {id: a, name: A}, without the inner spaces its edit has. Where three items in the
  // text meet only two old ids, the match is given up, so even an item marked unchanged is written
  // from its edit and the comments between items go.
  const Case cases[] = {
      {"reordered: the comment goes with b, unchanged items keep their text", file,
       {item("b", "{ id: b, name: B }", true, 1), item("a", "{ id: a, name: A }", true, 0),
        item("c", "c", true, 2)},
       old_ids,
       "id: p  # project\nplotlines:   # the lines\n  # above b\n  - id: b   # bee\n    name: B\n    extra: kept\n"
       "  - {id: a, name: A}\n  - c\nlang: en\n"},
      {"a changed item keeps its first line's comment; a removed item's comment goes to the end", file,
       {item("a", "{ id: a, name: Aa }"), item("c", "c", true, 2)},
       old_ids,
       "id: p  # project\nplotlines:   # the lines\n  - { id: a, name: Aa }\n  - c\n  # above b\nlang: en\n"},
      {"a changed item with a comment", file, {item("b", "{ id: b, name: Bee }")}, old_ids,
       "id: p  # project\nplotlines:   # the lines\n  # above b\n  - { id: b, name: Bee }   # bee\nlang: en\n"},
      {"text and list disagree: written from the edits alone", file,
       {item("a", "{ id: a, name: A }", true, 0)}, {"a", "b"},
       "id: p  # project\nplotlines:   # the lines\n  - { id: a, name: A }\nlang: en\n"},
      {"an empty list removes the key", file, {}, old_ids, "id: p  # project\nlang: en\n"},
      {"a new block goes after its anchor with two spaces", "id: p\nlang: en\ntitle: T\n",
       {item("x", "{ id: x, name: X }")}, {}, "id: p\nlang: en\nplotlines:\n  - { id: x, name: X }\ntitle: T\n"},
      {"CRLF", "plotlines:\r\n  - a\r\n", {item("a", "a", true, 0), item("b", "b")}, {"a"},
       "plotlines:\r\n  - a\r\n  - b\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(edit_project_yaml_block(c.text, "plotlines", kPlotlinesAfter,
                                      list_block_step("plotlines", c.edits, c.old_ids)),
              c.expected);
  }
}

TEST(BlockEditor, PlotMapping) {
  // Puts fields and plotlines ahead of the anchors for plotlines, so a new plot block follows
  // plotlines and not lang when both are there, as in the last row.
  constexpr std::string_view kPlotAfter[] = {"fields", "plotlines", "statuses", "labels", "targets", "lang", "title", "id"};
  // Starts from a default PlotBlockEdit, so a row sets only the fields it depends on.
  auto with = [](auto change) {
    PlotBlockEdit edit;
    change(edit);
    return edit;
  };
  struct Case {
    const char* name;
    std::string text;
    PlotBlockEdit edit;
    std::string expected;
  };
  // old_plot describes the mapping before the edit and the other fields what should stand
  // afterwards. Comparing the two lets an unchanged child keep its line, while a child that is in
  // old_plot but not asked for again is dropped.
  const Case cases[] = {
      {"a flow mapping comes back as block lines", "id: p\nplot: {structure: three-act, mood: dark}\n",
       with([](PlotBlockEdit& e) {
         e.old_plot = PlainValue{{"structure", "three-act"}, {"mood", "dark"}};
         e.structure = "three-act";
         e.other_entries = {{"mood", "dark"}};
       }),
       "id: p\nplot:\n  structure: three-act\n  mood: dark\n"},
      {"an unchanged structure line and unknown children stay as written",
       "plot:  # mine\n  structure: 'three-act'  # s\n  # about x\n  x: 1\nlang: en\n",
       with([](PlotBlockEdit& e) {
         // structure and x have the same values before and after, so their lines stay, down to the
         // single quotes around three-act.
         e.old_plot = PlainValue{{"structure", "three-act"}, {"x", 1}};
         e.structure = "three-act";
         e.other_entries = {{"x", 1}};
       }),
       "plot:  # mine\n  structure: 'three-act'  # s\n  # about x\n  x: 1\nlang: en\n"},
      {"custom beats: the old item kept, a new one added, the key line's comment kept",
       "plot:\n  structure: custom\n  beats:   # b\n    - {id: a, name: A}\n",
       with([](PlotBlockEdit& e) {
         e.old_plot = PlainValue{{"structure", "custom"}};
         e.structure = "custom";
         e.custom_beats = true;
         // Index 0 pairs a with the item already in the file, which keeps its spacing; b has no
         // old index and is written from its text at the same indent.
         e.beat_edits = {item("a", "{ id: a, name: A }", true, 0), item("b", "{ id: b, name: B }")};
         e.old_beat_ids = {"a"};
       }),
       "plot:\n  structure: custom\n  beats:   # b\n    - {id: a, name: A}\n    - { id: b, name: B }\n"},
      {"kept beats held in flow form are written as items", "plot: {structure: x, beats: [{id: a, name: A}]}\n",
       with([](PlotBlockEdit& e) {
         // In flow form the beats have no item lines of their own to copy, so their text is built
         // from these values, with id put first.
         e.old_plot = PlainValue{{"structure", "x"}, {"beats", PlainValue::array({PlainValue{{"name", "A"}, {"id", "a"}}})}};
         e.structure = "y";
         e.keep_beats = true;
       }),
       "plot:\n  structure: y\n  beats:\n    - { id: a, name: A }\n"},
      {"removed columns leave their comment", "plot:\n  structure: s\n  # cols\n  columns:\n    - {id: c}\n",
       with([](PlotBlockEdit& e) {
         // columns is in the old values but nothing in the edit asks for it, so the key and its
         // items go while the comment above them stays.
         e.old_plot = PlainValue{{"structure", "s"}, {"columns", PlainValue::array({PlainValue{{"id", "c"}}})}};
         e.structure = "s";
       }),
       "plot:\n  structure: s\n  # cols\n"},
      {"nothing left removes the key", "plot:\n  structure: s\nlang: en\n",
       with([](PlotBlockEdit& e) { e.old_plot = PlainValue{{"structure", "s"}}; }), "lang: en\n"},
      {"a new block goes after its anchor", "id: p\nlang: en\nplotlines:\n  - a\ntitle: T\n",
       with([](PlotBlockEdit& e) {
         // old_plot is left unset because the text has no plot key yet.
         e.structure = "custom";
         e.custom_beats = true;
         e.beat_edits = {item("b1", "{ id: b1, name: Start }")};
       }),
       "id: p\nlang: en\nplotlines:\n  - a\nplot:\n  structure: custom\n  beats:\n    - { id: b1, name: Start }\ntitle: T\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(edit_project_yaml_block(c.text, "plot", kPlotAfter, plot_block_step(c.edit)), c.expected);
  }
}

// Splitting refuses, with an empty result, any list whose lines cannot be shared out between items
// and loose lines.
TEST(BlockEditor, ListSplit) {
  EXPECT_FALSE(split_list_items({"# only a comment\n"}));
  EXPECT_FALSE(split_list_items({"  key: x\n"}));                  // content before the first item
  EXPECT_FALSE(split_list_items({"  - a\n", " b\n"}));             // not deeper than the items
  // The six lines split into two items and three loose lines. The blank line does not belong to
  // the first item: it is loose and stands before item 1, just as the first comment stands before
  // item 0.
  const auto split = split_list_items({"  # one\n", "  - a\n", "    more\n", "\n", "  - b\n", "  # end\n"});
  ASSERT_TRUE(split);
  EXPECT_EQ(split->indent, 2u);
  ASSERT_EQ(split->items.size(), 2u);
  EXPECT_EQ(split->items[0], (YamlLines{"  - a\n", "    more\n"}));
  ASSERT_EQ(split->loose.size(), 3u);
  EXPECT_EQ(split->loose[0].before_item, 0u);
  EXPECT_EQ(split->loose[1].before_item, 1u);
  // No index means the line comes after the last item.
  EXPECT_EQ(split->loose[2].before_item, std::nullopt);
}

TEST(BlockEditor, ItemText) {
  EXPECT_EQ(yaml_item_text(PlainValue{{"name", "Spells"}, {"id", "spells"}, {"color", "ai"}}, kItemOrder),
            "{ id: spells, name: Spells, color: ai }");
  EXPECT_EQ(yaml_item_text(PlainValue{{"zeta", 1}, {"id", "a"}, {"alpha", true}}, kItemOrder),
            "{ id: a, alpha: true, zeta: 1 }");
  // The apostrophe brings double quotes, the same choice the synopsis row in BookLines expects.
  EXPECT_EQ(yaml_item_text(PlainValue{{"id", "a"}, {"name", "Ann's"}}, kItemOrder), "{ id: a, name: \"Ann's\" }");
  // A bare comma would end the value inside a flow mapping, so quoting is required but either kind
  // of quote is accepted.
  const std::string comma = yaml_item_text(PlainValue{{"id", "a"}, {"name", "x, y"}}, kItemOrder);
  EXPECT_TRUE(comma == "{ id: a, name: 'x, y' }" || comma == "{ id: a, name: \"x, y\" }") << comma;
  EXPECT_EQ(yaml_item_text(PlainValue("guilds"), kItemOrder), "guilds");
  // The line break becomes an escape, so the value still fits on one line.
  EXPECT_EQ(yaml_text_scalar("two\nlines"), "\"two\\nlines\"");
}

}  // namespace
}  // namespace vorin
