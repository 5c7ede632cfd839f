/*
 * Tests edits that change single lines of a file's YAML and leave comments, line ends and
 * unrelated keys as they were. The editors compare an old record with a new one, or take a new
 * order list, and return the edited text; an empty optional means the change cannot be made in
 * place and the file has to be written whole. Document front matter comes first, folder files
 * after it. Some order edits also return the record that the edited text would read as.
 */
#include "core/documents/front_matter_edit.hpp"

#include <functional>

#include <gtest/gtest.h>

#include "core/documents/document.hpp"
#include "core/binder/folder_file.hpp"

namespace vorin {
namespace {

struct EditCase {
  const char* name;
  std::string text;
  // Applied to a copy of the metadata read from the text, so a case states just the difference it
  // wants.
  std::function<void(DocMeta&)> change;
  std::optional<std::string> expected;  // none: not editable in place
};

class SetMetaInText : public testing::TestWithParam<EditCase> {};

// The editor gets the metadata before and after the change and works out from the two which lines
// to touch. The old record must therefore be what the text really reads as.
TEST_P(SetMetaInText, EditsOnlyTheChangedLines) {
  const EditCase& c = GetParam();
  auto doc = read_document(c.text);
  ASSERT_TRUE(doc.ok()) << c.text;
  DocMeta next = doc.value().meta;
  c.change(next);
  EXPECT_EQ(edit_meta_in_text_std(c.text, doc.value().meta, next), c.expected);
}

const std::string bom = "\xEF\xBB\xBF";

// A new label goes after the title, or to the top when there is no title. New entries under meta
// take the indent already in use and their sorted place, so act lands before pov; a fresh meta
// block goes last with two spaces. Removing the last entry also removes the meta line and the
// comment inside it. Multi-line values, inline maps, names with a space and a changed id are
// refused. Among the kept keys compile can be edited, while kind cannot.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetMetaInText,
    testing::Values(
        EditCase{"status_crlf_comment", "---\r\ntitle: A\r\n# keep me\r\nstatus: draft\r\n---\r\nBody\r\n",
                 [](DocMeta& m) { m.status = "done"; },
                 "---\r\ntitle: A\r\n# keep me\r\nstatus: done\r\n---\r\nBody\r\n"},
        EditCase{"label_after_title", "---\nid: a\ntitle: A\n---\nB", [](DocMeta& m) { m.label = "scene"; },
                 "---\nid: a\ntitle: A\nlabel: scene\n---\nB"},
        EditCase{"label_first_line", "---\nkeywords: [x]\n---\nB", [](DocMeta& m) { m.label = "scene"; },
                 "---\nlabel: scene\nkeywords: [x]\n---\nB"},
        EditCase{"remove_title", "---\nid: a\ntitle: A  # note\nstatus: s\n---\n",
                 [](DocMeta& m) { m.title.reset(); }, "---\nid: a\nstatus: s\n---\n"},
        EditCase{"bom_kept", bom + "---\nid: a\ntitle: A\n---\nB", [](DocMeta& m) { m.title = "C"; },
                 bom + "---\nid: a\ntitle: C\n---\nB"},
        EditCase{"multi_line_value", "---\nsynopsis: first\n  second\n---\n", [](DocMeta& m) { m.synopsis = "x"; },
                 std::nullopt},
        EditCase{"block_scalar", "---\nsynopsis: |\n  text\n---\n", [](DocMeta& m) { m.synopsis.reset(); },
                 std::nullopt},
        EditCase{"id_change", "---\nid: a\n---\n", [](DocMeta& m) { m.id = "b"; }, std::nullopt},
        EditCase{"kept_key_change", "---\nkind: place\n---\n", [](DocMeta& m) { m.kept["kind"] = "lore"; },
                 std::nullopt},
        EditCase{"meta_four_spaces_before", "---\nmeta:\n    pov: anna\n---\n",
                 [](DocMeta& m) { m.meta["act"] = 2; }, "---\nmeta:\n    act: 2\n    pov: anna\n---\n"},
        EditCase{"meta_four_spaces_after", "---\nmeta:\n    act: 1\n---\n",
                 [](DocMeta& m) { m.meta["pov"] = "anna"; }, "---\nmeta:\n    act: 1\n    pov: anna\n---\n"},
        EditCase{"meta_last_removed", "---\ntitle: A\nmeta:\n  # why\n  pov: anna\nstatus: s\n---\n",
                 [](DocMeta& m) { m.meta.clear(); }, "---\ntitle: A\nstatus: s\n---\n"},
        EditCase{"meta_added", "---\ntitle: A\nstatus: s\n---\n",
                 [](DocMeta& m) { m.meta["when"] = "1850-03-01"; },
                 "---\ntitle: A\nstatus: s\nmeta:\n  when: 1850-03-01\n---\n"},
        EditCase{"meta_name_with_space", "---\nmeta:\n  a b: 1\n---\n", [](DocMeta& m) { m.meta["a b"] = 2; },
                 std::nullopt},
        EditCase{"meta_inline", "---\nmeta: {a: 1}\n---\n", [](DocMeta& m) { m.meta["a"] = 2; }, std::nullopt},
        EditCase{"compile_added", "---\ntitle: A\nkind: x\n---\n",
                 [](DocMeta& m) { m.kept["compile"] = false; }, "---\ntitle: A\nkind: x\ncompile: false\n---\n"},
        EditCase{"compile_removed", "---\ncompile: false\ntitle: A\n---\n",
                 [](DocMeta& m) { m.kept.erase("compile"); }, "---\ntitle: A\n---\n"},
        EditCase{"keywords_set", "---\ntitle: A\n---\n",
                 [](DocMeta& m) { m.keywords = {"sea", "night watch"}; },
                 "---\ntitle: A\nkeywords: [sea, night watch]\n---\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SetMetaInText, DuplicateKeyIsNotEditedInPlace) {
  // Reading fails on the repeated key, so the caller rewrites the whole front matter.
  const std::string text = "---\ntitle: A\nstatus: s\nstatus: t\n---\n";
  // Both records are built by hand, because reading this text would fail and give no old record to
  // start from.
  DocMeta old_meta, new_meta;
  old_meta.title = "A";
  new_meta.title = "A";
  new_meta.label = "x";
  EXPECT_EQ(edit_meta_in_text_std(text, old_meta, new_meta), std::nullopt);
}

TEST(FolderFile, ReadWriteAndInPlaceEdits) {
  const std::string text = "# my folder\ntitle: Part One\nzeta: 1\norder: [a, b]  # children\n";
  auto folder = read_folder_file(text);
  ASSERT_TRUE(folder.ok());
  EXPECT_EQ(folder.value().order, (std::vector<std::string>{"a", "b"}));
  // Writing the record anew loses both comments, which is the reason for preferring an edit in
  // place where one is possible.
  EXPECT_EQ(write_folder_file(folder.value()), "title: Part One\nzeta: 1\norder: [a, b]\n");
  // The comment line and the CRLF line ends survive, and the new list may be longer than the old
  // one.
  EXPECT_EQ(edit_order_in_place("# my folder\r\ntitle: A\r\norder: [a, b]\r\n", {"b", "a", "c"}),
            "# my folder\r\ntitle: A\r\norder: [b, a, c]\r\n");
  // A comment after the list is not kept by a one-line edit: the file is rewritten.
  EXPECT_EQ(edit_order_in_place(text, {"b"}), std::nullopt);
  EXPECT_EQ(edit_order_in_place("order:\n  - a\n", {"a"}), std::nullopt);
}

// The one-line edit touches the order key only: a line that merely starts with
// "order:" inside another value is left alone (the file is then rewritten whole).
TEST(FolderFile, OrderEditTakesOnlyTheTopLevelKey) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> edited;
  };
  // Two lines that start with "order:" are refused even when one of them is the real key. A file
  // whose YAML does not parse is still edited as long as its order line can be found.
  const std::vector<Case> cases = {
      {"the key", "title: A\norder: [a]\n", "title: A\norder: [b, c]\n"},
      {"no line end", "order: []", "order: [b, c]"},
      {"inside a quoted title, no order key", "title: \"A\norder: [x]\n  end\"\n", std::nullopt},
      {"inside a quoted title, key after it", "title: \"A\norder: [x]\n  end\"\norder: [a]\n", std::nullopt},
      {"a file that does not read", "title: [\norder: [a]\n", "title: [\norder: [b, c]\n"},
      {"block list", "order:\n  - a\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(edit_order_in_place(c.text, {"b", "c"}), c.edited);
  }
  // The title keeps its text when the order changes.
  const std::string quoted = "title: \"A\norder: [x]\n  end\"\n";
  // YAML folds the line breaks inside a quoted value to single spaces and drops the indent, which
  // makes the title one line. The order stays empty because the file has no such key at the top
  // level.
  ASSERT_TRUE(read_folder_file(quoted).ok());
  EXPECT_EQ(read_folder_file(quoted).value().meta.title, "A order: [x] end");
  EXPECT_TRUE(read_folder_file(quoted).value().order.empty());
}

// An order edit knows what the edited file reads as only where reading it would take
// the same key and the same rest, and the new list as the ids stand.
TEST(FolderFile, OrderEditKnowsTheRecordOnlyWhereTheReadingGivesIt) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> ids;
    // Whether the edit also returns a record. The text is edited in either case.
    bool known;
  };
  // The record is withheld when an id might not come back from the file as the same string. A bare
  // true would be read as a boolean, "c,d" has to be quoted inside a list, and "c\xff" is not
  // valid UTF-8. A file that does not parse has no record to give, though its order line is still
  // replaced.
  const std::vector<Case> cases = {
      {"plain ids", "id: part0001\ntitle: A\norder: [a]\n", {"b", "c"}, true},
      {"no ids left", "id: part0001\norder: [a, b]\n", {}, true},
      {"line ends kept", "# part\r\ntitle: A\r\norder: [a]\r\nstatus: draft\r\n", {"b-1", "c_2"}, true},
      {"an id YAML reads as another type", "title: A\norder: [a]\n", {"b", "true"}, false},
      {"an id with a space", "title: A\norder: [a]\n", {"b c"}, false},
      {"an id written plain that is not a plain item", "title: A\norder: [a]\n", {"b", "c.d"}, false},
      {"an id quoted in a list", "title: A\norder: [a]\n", {"c,d", "b"}, false},
      {"an id that is not UTF-8", "title: A\norder: [a]\n", {"b", "c\xff"}, false},
      {"the stand-in's own id", "title: A\norder: [a]\n", {"vorin-order-stand-in"}, true},
      {"a file that does not read", "title: [\norder: [a]\n", {"b"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto edit = edit_order_in_place_with_record(c.text, c.ids);
    ASSERT_TRUE(edit.has_value());
    // Asking for the record must not change the edit itself, so both functions have to produce the
    // same text.
    EXPECT_EQ(edit->text, edit_order_in_place(c.text, c.ids));
    EXPECT_EQ(edit->record.has_value(), c.known);
    // Without a record the caller has to read the edited text to learn what it says.
    if (!edit->record) continue;
    auto read = read_folder_file(edit->text);
    ASSERT_TRUE(read.ok());
    // A returned record stands in for reading the file again, so it must equal that reading in
    // every compared field, not just in the order.
    EXPECT_EQ(*edit->record, read.value());
    EXPECT_EQ(edit->record->order, c.ids);
  }
}

TEST(FolderFile, MetaEditInPlace) {
  const std::string text = "# my folder\ntitle: Part One\nzeta: 1\norder: [a, b]  # children\n";
  auto folder = read_folder_file(text);
  ASSERT_TRUE(folder.ok());
  FolderFile next = folder.value();
  next.meta.title = "Part Two";
  // The comment after the order list survives here, since the title line is the one replaced. The
  // same comment makes edit_order_in_place refuse this text.
  EXPECT_EQ(edit_folder_meta_in_place(text, folder.value(), next),
            "# my folder\ntitle: Part Two\nzeta: 1\norder: [a, b]  # children\n");
  // The title still differs from the old record at this point, and the changed order on top of it
  // turns the whole edit down: this function handles metadata only.
  next.order = {"b"};
  EXPECT_EQ(edit_folder_meta_in_place(text, folder.value(), next), std::nullopt);
  EXPECT_FALSE(read_folder_file("order: []\norder: [a]\n").ok());
  EXPECT_FALSE(read_folder_file("title: a\ntitle: b\n").ok());
  // The order key is written even for an empty folder, while unset fields leave no line behind.
  EXPECT_EQ(write_folder_file(FolderFile{}), "order: []\n");
}

}  // namespace
}  // namespace vorin
