// The text of "collections.yaml": lenient reading that keeps what it cannot
// read, the line-span edit that leaves every other line byte for byte, and
// the whole-file rewrite in one flow line per entry.

#include "core/collections/collections_file.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

// Reads with logging off. It returns a value, so it cannot use ASSERT, which needs a void
// function; a failed read is recorded and gives an empty list, and a caller that indexes the
// result should check its size first.
std::vector<CollectionEntry> read_ok(std::string_view text) {
  auto entries = collections_read_text(text, false);
  EXPECT_TRUE(entries.ok()) << (entries.ok() ? "" : entries.error());
  return entries.ok() ? entries.value() : std::vector<CollectionEntry>{};
}

// Goes through one save as a caller would: read the entries, let the change alter them, then hand
// over the old text, the altered entries and what was changed. The returned index must fit the
// alteration made, since the edit relies on it to find the lines. A text of nullopt stands for a
// file that does not exist yet.
std::string save(const std::optional<std::string>& text, const std::function<CollectionChange(std::vector<CollectionEntry>&)>& change) {
  std::vector<CollectionEntry> entries = text ? read_ok(*text) : std::vector<CollectionEntry>{};
  const CollectionChange c = change(entries);
  return collections_text_to_save(text, entries, c);
}

// Leaves the kind at its default, which the written lines below show to be manual.
Collection manual(std::string id, std::string name, std::vector<std::string> items = {}) {
  Collection c;
  c.id = std::move(id);
  c.name = std::move(name);
  c.items = std::move(items);
  return c;
}

TEST(CollectionsFile, ReadingKeepsWhatItCannotRead) {
  const auto entries = read_ok(
      "- { id: a, name: Red, kind: manual, color: ' KOKE ', items: [x, 3, [no], true] }\n"
      "- { name: no id, kind: manual }\n"
      "- { id: b, kind: weird }\n"
      "- plain scalar\n"
      "- { id: c, name: Q, kind: smart, color: mauve, extra: 1, query: { text: Storm, regex: true, case: 1,"
      " scope: [title, nose], filters: { status: [draft, 2], label: null, keywords: one }, later: x } }\n");
  // All five list items are kept as entries, readable or not, while just two become collections.
  // Keeping the others lets an entry's index match its place in the file and lets a rewrite put
  // them back.
  ASSERT_EQ(entries.size(), 5u);
  const auto collections = collections_of_entries(entries);
  ASSERT_EQ(collections.size(), 2u);
  // The colour word is trimmed and read without regard to case.
  EXPECT_EQ(collections[0].color, Ink::Koke);
  // Plain scalars turn into text, so 3 and true become "3" and "true"; the nested list is dropped
  // from the items.
  EXPECT_EQ(collections[0].items, (std::vector<std::string>{"x", "3", "true"}));
  EXPECT_FALSE(collections[0].query);
  const Collection& smart = collections[1];
  // An unknown colour word such as mauve falls back to Fuji, and the entry is still read.
  EXPECT_EQ(smart.color, Ink::Fuji);
  ASSERT_TRUE(smart.query);
  EXPECT_EQ(smart.query->text, "Storm");
  EXPECT_TRUE(smart.query->regex);
  EXPECT_FALSE(smart.query->case_sensitive);  // only the boolean true counts
  EXPECT_EQ(smart.query->scope, (std::vector<TextScope>{TextScope::Title}));
  // A single word becomes a list of one, and null an empty list that still keeps its key.
  EXPECT_EQ(smart.query->filters, (std::map<std::string, std::vector<std::string>>{
                                      {"keywords", {"one"}}, {"label", {}}, {"status", {"draft", "2"}}}));
  // An item without an id and a plain scalar have no stored collection; they live on in raw alone.
  EXPECT_FALSE(entries[1].stored);
  EXPECT_FALSE(entries[3].stored);

  struct Bad {
    const char* text;
    const char* message;
  };
  // A mapping at the top is valid YAML but not a list, so it gets a fixed message. For the
  // unclosed bracket and the invalid UTF-8 byte the empty message means that any error text will
  // do.
  for (const Bad& bad : {Bad{"{a: 1}\n", "not a list of collections"}, Bad{"- [unclosed\n", ""},
                         Bad{"- { id: \"\xff\" }\n", ""}}) {
    auto read = collections_read_text(bad.text, false);
    ASSERT_FALSE(read.ok()) << bad.text;
    if (*bad.message) {
      EXPECT_EQ(read.error(), bad.message);
    }
  }
  // A file with no content at all is an empty list and not an error.
  EXPECT_TRUE(read_ok("").empty());
  EXPECT_TRUE(read_ok("# only a comment\n").empty());
}

TEST(CollectionsFile, EachSkippedEntryIsLoggedOnce) {
  struct Case {
    const char* entry;
    const char* line;
  };
  // An id of blanks counts as missing. The kind is matched by exact case, so "Manual" is unknown
  // and quoted as written, while a kind that is a list is reported like an absent one.
  const Case cases[] = {
      {"- plain scalar\n", "[vorin] collections.yaml: an entry that is not a mapping was skipped\n"},
      {"- { name: no id, kind: manual }\n", "[vorin] collections.yaml: an entry without an `id` was skipped\n"},
      {"- { id: '  ', kind: manual }\n", "[vorin] collections.yaml: an entry without an `id` was skipped\n"},
      {"- { id: b, kind: weird }\n", "[vorin] collections.yaml: `b` has unknown kind Some(\"weird\"), skipped\n"},
      {"- { id: b, kind: Manual }\n", "[vorin] collections.yaml: `b` has unknown kind Some(\"Manual\"), skipped\n"},
      {"- { id: b }\n", "[vorin] collections.yaml: `b` has unknown kind None, skipped\n"},
      {"- { id: b, kind: [manual] }\n", "[vorin] collections.yaml: `b` has unknown kind None, skipped\n"},
  };
  for (const Case& c : cases) {
    // Capture starts right before the read and ends right after it, so the text holds the output
    // of this read alone. Comparing it whole makes a second log line fail.
    testing::internal::CaptureStderr();
    const auto entries = collections_read_text(c.entry, true);
    const std::string logged = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(entries.ok()) << c.entry;
    EXPECT_EQ(logged, c.line) << c.entry;
  }
}

// A blank search text is not written back, so it reads as none: a file saved
// after any change reads as the entries it was saved from.
TEST(CollectionsFile, ABlankSearchTextReadsAsNone) {
  // The first of each pair is YAML source with its own quotes, so "\t" and "\v" reach the parser
  // as escapes and become a tab and a vertical tab. Blanks around real text are kept.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"'   '", std::nullopt}, {"\"\\t\"", std::nullopt}, {"\"\\v\"", std::nullopt}, {"''", std::nullopt},
      {"' a '", " a "},
  };
  for (const auto& [written, text] : cases) {
    SCOPED_TRACE(written);
    const std::string file = std::string("- { id: s, name: S, kind: smart, query: { text: ") + written + " } }\n";
    auto entries = read_ok(file);
    ASSERT_EQ(collections_of_entries(entries).size(), 1u);
    EXPECT_EQ(collections_of_entries(entries)[0].query->text, text);
    // Appending an unrelated collection forces a save. The result must read back equal to the
    // entries in memory, including the new one, which has not been through a file before. Index 1
    // is its place in the list.
    entries.push_back({stored_collection_new(manual("m", "M")), {}});
    EXPECT_EQ(read_ok(collections_text_to_save(file, entries, {CollectionChangeKind::Appended, 1})), entries);
  }
}

// What the reader keeps but does not understand is written back as it was read:
// a NaN and infinities stay numbers, and a key too long to stand alone keeps
// its braces as they were.
TEST(CollectionsFile, KeptValuesAreWrittenBackAsRead) {
  // With its braces the key has 1102 characters. YAML limits a key without a leading question mark
  // to 1024, so both the input and the writer need the explicit form.
  const std::string long_key = "{" + std::string(1100, 'k') + "}";
  const std::string file = "- { id: a, name: A, kind: manual, odd: [.nan, -.inf, .inf, 1.5, 7] }\n"
                           "- { id: s, name: S, kind: smart, query: { text: x, later: .nan } }\n"
                           "- { ? '" + long_key + "' : kept }\n";
  auto entries = read_ok(file);
  ASSERT_EQ(entries.size(), 3u);
  // This item has no id, so its long key can be looked up in raw alone.
  ASSERT_FALSE(entries[2].stored);
  EXPECT_TRUE(entries[2].raw.contains(long_key));
  entries.push_back({stored_collection_new(manual("m", "M")), {}});
  // Calls the whole-file writer directly: the line edit would copy the untouched lines and would
  // not show how these values are written.
  const std::string saved = write_collections_text(entries, "\n");
  EXPECT_NE(saved.find("odd: [.nan, -.inf, .inf, 1.5, 7]"), std::string::npos) << saved;
  EXPECT_NE(saved.find("later: .nan"), std::string::npos) << saved;
  const auto back = read_ok(saved);
  ASSERT_EQ(back.size(), 4u);
  EXPECT_TRUE(back[2].raw.contains(long_key)) << saved;
  // Writing what was just read gives the same text again, so repeated saves do not drift.
  EXPECT_EQ(write_collections_text(back, "\n"), saved);
}

TEST(CollectionsFile, WritingEachEntryAsOneFlowLine) {
  EXPECT_EQ(save(std::nullopt,
                 [](auto& entries) {
                   entries.push_back({stored_collection_new(manual("a", "Red", {"x", "y"})), {}});
                   return CollectionChange{CollectionChangeKind::Appended, 0};
                 }),
            "- { id: a, name: Red, kind: manual, items: [x, y] }\n");
  // A colon followed by a space would start a mapping, so the writer has to quote this name. The
  // same holds below for text that opens with a brace.
  Collection smart = manual("s", "Storms: all");
  smart.kind = CollectionKind::Smart;
  smart.color = Ink::Shu;
  // The values are text, regex, case, scope and filters. The false regex and the empty scope get
  // no key in the output, while the true case does.
  smart.query = SmartQuery{"  ", false, true, {}, {{"status", {"draft"}}}};
  smart.query->text = "{rain}";
  EXPECT_EQ(render_collection_line({stored_collection_new(smart), {}}, "\n"),
            "- { id: s, name: 'Storms: all', kind: smart, color: shu, query: { text: '{rain}', case: true,"
            " filters: { status: [draft] } } }\n");
  // A query with nothing set is left out altogether, though the kind stays smart.
  smart.query = SmartQuery{};
  EXPECT_EQ(render_collection_line({stored_collection_new(smart), {}}, "\n"),
            "- { id: s, name: 'Storms: all', kind: smart, color: shu }\n");
}

// The entries here are 0 for hand, 1 for b, 2 for the unreadable 42 and 3 for s. The item 42 takes
// an index although it is no collection, so the changes below must count it.
const std::string kHandWritten =
    "# my collections\n"
    "- id: hand\n"
    "  name: Written by hand   # keep me\n"
    "  kind: manual\n"
    "  items:\n"
    "    - d1\n"
    "\n"
    "- { id: b, name: Blue, kind: manual, color: mauve, zzz: [1, 2] }\n"
    "- 42\n"
    "- { id: s, name: S, kind: smart, query: { scope: [title, nose], text: a } }\n";

TEST(CollectionsFile, TheLineSpanEditKeepsEveryOtherLine) {
  // Changing another entry keeps the hand-written one and the unreadable one byte for byte.
  const std::string renamed = save(kHandWritten, [](auto& entries) {
    // Just the name changes. The colour was read as a fallback, yet the line must keep the word
    // mauve as well as the unknown key zzz.
    entries[1].stored->current.name = "Bleu";
    return CollectionChange{CollectionChangeKind::Replaced, 1};
  });
  EXPECT_EQ(renamed, "# my collections\n"
                     "- id: hand\n"
                     "  name: Written by hand   # keep me\n"
                     "  kind: manual\n"
                     "  items:\n"
                     "    - d1\n"
                     "\n"
                     "- { id: b, name: Bleu, kind: manual, color: mauve, zzz: [1, 2] }\n"
                     "- 42\n"
                     "- { id: s, name: S, kind: smart, query: { scope: [title, nose], text: a } }\n");
  // Changing the hand-written entry replaces all its lines by one flow line.
  const std::string changed = save(kHandWritten, [](auto& entries) {
    entries[0].stored->current.items.push_back("d2");
    return CollectionChange{CollectionChangeKind::Replaced, 0};
  });
  // The replaced span runs from the line with the id to the last item and stops before the blank
  // line. The comment after the name lies inside the span and is lost.
  EXPECT_EQ(changed, "# my collections\n"
                     "- { id: hand, name: Written by hand, kind: manual, items: [d1, d2] }\n"
                     "\n"
                     "- { id: b, name: Blue, kind: manual, color: mauve, zzz: [1, 2] }\n"
                     "- 42\n"
                     "- { id: s, name: S, kind: smart, query: { scope: [title, nose], text: a } }\n");
  // A changed query drops the scope word it could not read; an unchanged colour keeps its odd value.
  const std::string requeried = save(kHandWritten, [](auto& entries) {
    // Any change to the query writes it anew from what was understood, so text now stands before
    // scope and the unread word is gone.
    entries[3].stored->current.query->text = "b";
    return CollectionChange{CollectionChangeKind::Replaced, 3};
  });
  EXPECT_TRUE(requeried.ends_with("- 42\n- { id: s, name: S, kind: smart, query: { text: b, scope: [title] } }\n"))
      << requeried;
  const std::string recoloured = save(kHandWritten, [](auto& entries) {
    // Setting a colour replaces the odd word, while zzz remains.
    entries[1].stored->current.color = Ink::Ai;
    return CollectionChange{CollectionChangeKind::Replaced, 1};
  });
  EXPECT_NE(recoloured.find("- { id: b, name: Blue, kind: manual, color: ai, zzz: [1, 2] }\n"), std::string::npos) << recoloured;
  // Removing and appending.
  const std::string removed = save(kHandWritten, [](auto& entries) {
    // The index names the place the entry had before it was erased. The comment above it and the
    // blank line below belong to no entry, so both stay.
    entries.erase(entries.begin());
    return CollectionChange{CollectionChangeKind::Removed, 0};
  });
  EXPECT_EQ(removed, "# my collections\n\n- { id: b, name: Blue, kind: manual, color: mauve, zzz: [1, 2] }\n- 42\n"
                     "- { id: s, name: S, kind: smart, query: { scope: [title, nose], text: a } }\n");
  // The text does not end with a line break; one has to be added first, or the new entry would run
  // on in the last line.
  const std::string appended = save("- { id: a, name: A, kind: manual }", [](auto& entries) {
    entries.push_back({stored_collection_new(manual("n", "New")), {}});
    return CollectionChange{CollectionChangeKind::Appended, 1};
  });
  EXPECT_EQ(appended, "- { id: a, name: A, kind: manual }\n- { id: n, name: New, kind: manual }\n");
  EXPECT_EQ(save("# c\n- { id: a, name: A, kind: manual }\n",
                 [](auto& entries) {
                   // Removing the last entry leaves the comment, not an empty list in brackets.
                   entries.clear();
                   return CollectionChange{CollectionChangeKind::Removed, 0};
                 }),
            "# c\n");
}

TEST(CollectionsFile, AFileThatCannotBeEditedLineByLineIsRewritten) {
  // The document start line, a bracketed list, a line at column 0 inside an entry:
  // the whole file is written anew, unreadable entries as flow lines of their own.
  const std::vector<std::string> texts = {
      "---\n- id: hand\n  name: H\n  kind: manual\n- { kind: weird, id: w }\n- [x, {y: 1}]\n",
      "[{id: hand, name: H, kind: manual}, {kind: weird, id: w}, [x, {y: 1}]]\n",
  };
  // Both texts hold the same three entries in different layouts, so one expected output serves for
  // both. The renamed entry is written anew, the one of unknown kind keeps its values, and the
  // nested list stays a list.
  for (const std::string& text : texts) {
    const std::string out = save(text, [](auto& entries) {
      entries[0].stored->current.name = "Hand";
      return CollectionChange{CollectionChangeKind::Replaced, 0};
    });
    EXPECT_EQ(out, "- { id: hand, name: Hand, kind: manual }\n- { id: w, kind: weird }\n- [x, { y: 1 }]\n") << text;
  }
}

TEST(CollectionsFile, CarriageReturnLineEnds) {
  // The appended line takes the file's own line end, and the note before it stays, so the result
  // is the old text plus one line.
  const std::string text = "- { id: a, name: A, kind: manual }\r\n# note\r\n";
  EXPECT_EQ(save(text,
                 [](auto& entries) {
                   entries.push_back({stored_collection_new(manual("n", "New")), {}});
                   return CollectionChange{CollectionChangeKind::Appended, 1};
                 }),
            text + "- { id: n, name: New, kind: manual }\r\n");
  // The document start line forces a rewrite of the whole file, and the carriage returns must
  // survive that path too.
  EXPECT_EQ(save("---\r\n- { id: a, name: A, kind: manual }\r\n",
                 [](auto& entries) {
                   entries[0].stored->current.name = "B";
                   return CollectionChange{CollectionChangeKind::Replaced, 0};
                 }),
            "- { id: a, name: B, kind: manual }\r\n");
}

}  // namespace
}  // namespace vorin
