/*
 * Covers reading a document's metadata and body and putting an id into its text. Metadata has two
 * readers: read_doc_meta_fast may decline a text, and whatever it takes must equal the result of
 * read_doc_meta_yaml. Above them, read_document splits front matter from body and can fail, while
 * read_document_lenient still gives a body for broken YAML. stamp_doc_id and read_file_id work on
 * the raw file text.
 */
#include "core/documents/document.hpp"

#include <gtest/gtest.h>

#include "core/documents/doc_id_stamp.hpp"
#include "core/documents/doc_meta_fast_read.hpp"
#include "core/documents/doc_meta_yaml.hpp"

namespace vorin {
namespace {

// The quick reader either declines or gives exactly what the full reader gives.
TEST(DocMetaRead, QuickReaderAgreesWithTheFullReader) {
  // A mix of texts the quick reader may take or decline; this list does not say which. Some, such
  // as the repeated title, fail in the full reader, so taking one of those would fail the test.
  const char* cases[] = {
      "",
      "id: abc\ntitle: The Start\n",
      "title: Don't stop, ever\nlabel: scene\nstatus: draft\n",
      "keywords: [sea, storm, night watch]\ntarget: 1200\n",
      "keywords: []\n",
      "meta:\n  pov: anna\n  when: 2024-01-01\n  count: 3\n  flag: true\n",
      "meta:\n    pov: anna\n\n# a comment\n    x: 1.5\n",
      "link: no\ncompile: false\nrating: 0x1F\nempty:\n",
      "title: 1984\nsynopsis: ~\n",
      "title: a: b\n",
      "title: 'quoted'\n",
      "title: x #comment\n",
      "title: first\n  continued\n",
      "keywords:\n  - a\n  - b\n",
      "title: A\ntitle: B\n",
      "zeta: 1\nzeta: 2\n",
      "target: -5\n",
      "target: 99999999999\n",
      "meta: {a: 1}\n",
      "title: \xC3\xA9t\xC3\xA9\n",
      "title:\ttab\n",
      "- a\n- b\n",
  };
  for (const char* text : cases) {
    auto fast = read_doc_meta_fast(text);
    if (!fast) continue;
    auto full = read_doc_meta_yaml(text);
    ASSERT_TRUE(full.ok()) << text;
    EXPECT_EQ(*fast, full.value()) << text;
  }
  // The loop above would also pass if the quick reader declined everything, so one plain text has
  // to be taken.
  EXPECT_TRUE(read_doc_meta_fast("id: abc\ntitle: The Start\nstatus: draft\n").has_value());
}

// The one-line forms our writers emit (quoted scalars, flow collections) are taken
// by the quick reader and read as the full reader reads them; anything else there
// is left to the full reader.
TEST(DocMetaRead, QuickReaderTakesOneLineFlowAndQuotedForms) {
  struct Case {
    std::string text;
    bool taken;
  };
  // The same form can be taken under one key and declined under another: quoted list items pass
  // under aliases but not under keywords. Nesting has a limit as well, and the case built from
  // repeated brackets, 21 lists deep, is beyond it. The last two texts contain NUL bytes, so they
  // need an explicit length (18 and 19); without it the string would end at the first NUL and the
  // case would test something else.
  const Case cases[] = {
      {"aliases: [Bram]\n", true},
      {"aliases: [Bram, 'O''Neil', \"a, b\", { text: Vale, case: sensitive, disabled: true }]\n", true},
      {"name: { culture: en, given: Bram, family: Vale }\n", true},
      {"family: [{ relation: father, of: jg6jpz8y }, { relation: child, of: '0012' }]\n", true},
      {"meta:\n  age: ''\n  origin: \"\"\n  list: [1, 2.5, true, ~, null, x y]\n", true},
      {"title: 'It''s'\nsynopsis: \"a: b # c\"\nlabel: ''\nid: '123'\n", true},
      {"empty: []\nnone: {}\nspaced: [ a , b ]\ntight: [a,b]\n", true},
      {"nested: [[a, [b]], {k: [c, {d: e}]}]\n", true},
      {"portrait_focus: [0.5, 0.25]\nlink: false\n", true},
      {"keys: {1: a, true: b, null: c, a-b: d}\n", true},
      {"words: ['yes', 'null', '~', \"1e3\", \xC3\xA9t\xC3\xA9]\n", true},
      {"aliases: [a, ]\n", false},
      {"aliases: [a\n", false},
      {"aliases: [a,\n  b]\n", false},
      {"aliases: [a] # note\n", false},
      {"name: {a: 1, a: 2}\n", false},
      {"name: {'a': 1}\n", false},
      {"name: {a:1}\n", false},
      {"name: {a: }\n", false},
      {"name: {-a: 1}\n", false},
      {"x: \"a\\tb\"\n", false},
      {"x: [&anchor a, *anchor]\n", false},
      {"x: [!tag a]\n", false},
      {"x: ['a' 'b']\n", false},
      {"x: 'a' b\n", false},
      {"x: 'open\n", false},
      {"x: [a: b]\n", false},
      {"x: [-1]\n", false},
      {"x: [a #b]\n", false},
      {"x: [a?, b?c]\n", false},
      {"x: [{k: a?}]\n", false},
      {"keywords: [why?]\n", false},
      {"x: a?\n", true},
      {"x: [a}\n", false},
      {"x: [" + std::string(20, '[') + std::string(21, ']') + "\n", false},
      {"title: [a]\n", false},
      {"target: '5'\n", false},
      {"meta: {a: 1}\n", false},
      {"keywords: ['a']\n", false},
      {"x: '\xC2\x85'\n", false},
      {std::string("#\0\0x\nid: abc12345\n", 18), false},
      {std::string("# a\0b\nid: abc12345\n", 19), false},
  };
  for (const Case& c : cases) {
    auto fast = read_doc_meta_fast(c.text);
    // Compared in both directions: a form that starts being taken fails here just as one that
    // stops being taken, so a change in the quick reader's reach has to be entered in the table.
    EXPECT_EQ(fast.has_value(), c.taken) << c.text;
    if (!fast) continue;
    auto full = read_doc_meta_yaml(c.text);
    ASSERT_TRUE(full.ok()) << c.text;
    EXPECT_EQ(*fast, full.value()) << c.text;
  }
}

TEST(DocMetaRead, NoIsTextAndKeptKeysAreKept) {
  // A bare no is read as text, while false is a boolean. On writing, no gets quotes so that YAML
  // readers which treat the bare word as a boolean still see text. The title comes first and the
  // kept keys follow in sorted order, not in the order of the file: alpha, compile, link, zeta.
  auto doc = read_document("---\nlink: no\ncompile: false\nzeta: z\ntitle: T\nalpha: 1\n---\nBody\n");
  ASSERT_TRUE(doc.ok());
  const DocMeta& m = doc.value().meta;
  EXPECT_EQ(m.kept.at("link"), PlainValue("no"));
  EXPECT_EQ(m.kept.at("compile"), PlainValue(false));
  EXPECT_EQ(m.title, "T");
  EXPECT_EQ(write_doc_meta_yaml(m), "title: T\nalpha: 1\ncompile: false\nlink: 'no'\nzeta: z\n");
}

// A value of the wrong shape is an error for the whole read, not a field that is skipped. A
// negative target counts as wrong too.
TEST(DocMetaRead, WrongShapesAndDuplicatesFail) {
  for (const char* yaml : {"title: [a]\n", "title: A\ntitle: B\n", "target: -1\n", "meta: 3\n", "keywords: x\n"}) {
    EXPECT_FALSE(read_doc_meta_yaml(yaml).ok()) << yaml;
  }
  auto dup = read_doc_meta_yaml("title: A\ntitle: B\n");
  EXPECT_NE(dup.error().message.find("duplicate field `title`"), std::string::npos);
}

// The expected body holds for both readers, including the case where the strict one fails.
struct ParseCase {
  const char* name;
  std::string text;
  bool ok;
  bool has_front_matter;
  std::string body;
};

class ParseDocument : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseDocument, ReadsOrFails) {
  const ParseCase& c = GetParam();
  auto doc = read_document(c.text);
  ASSERT_EQ(doc.ok(), c.ok);
  // A failed read has no value to look into, so the split is compared on success alone.
  if (c.ok) {
    EXPECT_EQ(doc.value().split.has_front_matter, c.has_front_matter);
    EXPECT_EQ(doc.value().split.body, c.body);
  }
  FrontMatterSplit lenient = read_document_lenient(c.text);
  EXPECT_EQ(lenient.body, c.body);
}

// The block between the rules counts as front matter only when its YAML is a mapping. A paragraph
// or a list there is prose, and the body is then the whole text with both rules. YAML that does
// not parse is not taken for prose: the strict reader fails, and the lenient one returns what
// follows the closing rule.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseDocument,
    testing::Values(ParseCase{"plain", "---\ntitle: A\n---\nBody\n", true, true, "Body\n"},
                    ParseCase{"prose_between_rules", "---\nJust a paragraph.\n---\nMore\n", true, false,
                              "---\nJust a paragraph.\n---\nMore\n"},
                    ParseCase{"list_between_rules", "---\n- a\n- b\n---\nMore\n", true, false,
                              "---\n- a\n- b\n---\nMore\n"},
                    ParseCase{"broken_yaml", "---\ntitle: [a\n---\nMore\n", false, true, "More\n"},
                    ParseCase{"no_front_matter", "Only body", true, false, "Only body"}),
    [](const auto& info) { return std::string(info.param.name); });

struct StampCase {
  const char* name;
  std::string text;
  std::string expected;
};

class StampDocId : public testing::TestWithParam<StampCase> {};

TEST_P(StampDocId, PutsTheIdFirst) {
  EXPECT_EQ(stamp_doc_id(GetParam().text, "k3x9abcd"), GetParam().expected);
}

// The id line goes directly below the opening rule and takes over the line end in use there, CRLF
// in the second case. A byte order mark must remain the first three bytes of the file, so a new
// block is inserted after it and not before.
INSTANTIATE_TEST_SUITE_P(
    Cases, StampDocId,
    testing::Values(StampCase{"no_front_matter", "Body\n", "---\nid: k3x9abcd\n---\nBody\n"},
                    StampCase{"bom_crlf", "\xEF\xBB\xBF---\r\ntitle: A\r\n---\r\nB",
                              "\xEF\xBB\xBF---\r\nid: k3x9abcd\r\ntitle: A\r\n---\r\nB"},
                    StampCase{"bom_no_front_matter", "\xEF\xBB\xBFText", "\xEF\xBB\xBF---\nid: k3x9abcd\n---\nText"}),
    [](const auto& info) { return std::string(info.param.name); });

// The path decides how the text is read: an .md file is searched for front matter, a folder file
// is YAML from its first byte. An id that YAML reads as a number, such as 12, gives no id.
TEST(ReadFileId, DocumentsAndFolderFiles) {
  EXPECT_EQ(read_file_id("a/b.md", "---\nid: abc\n---\n"), "abc");
  EXPECT_EQ(read_file_id("a/b.md", "no front matter"), std::nullopt);
  EXPECT_EQ(read_file_id("a/_folder.yaml", "id: f1\norder: []\n"), "f1");
  EXPECT_EQ(read_file_id("a/_folder.yaml", "id: 12\n"), std::nullopt);
  // An upper-case extension is read as a folder-style YAML file.
  EXPECT_EQ(read_file_id("a/B.MD", "---\nid: abc\n---\n"), std::nullopt);
  EXPECT_EQ(read_file_id("a/B.MD", "id: abc\n"), "abc");
}

}  // namespace
}  // namespace vorin
