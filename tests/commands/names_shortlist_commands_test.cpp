// The names shortlist through the dispatcher: the file it writes, in-place
// edits that keep a writer's bytes, and the files it reads line by line.

#include "commands/binder_session_fixture.hpp"
#include "support/child_process.hpp"

namespace vorin::test {
namespace {

using NamesShortlist = ProjectSession;

// Runs the shortlist commands against a real file in the project and compares both the answer and
// the exact bytes on disk. Names travel as JSON objects but are stored as one-line YAML items, so
// each sample name exists here in both forms. The fixture can also place a file directly, which
// lets a test start from text that the commands would not write themselves. This line has no final
// newline while the John Smith one has, which matters wherever the two are joined.
const char* const kSatoKojiLine =
    "- { display: Satō Kōji, culture: ja, order: family-given, gender: m, parts: [{ kind: family, text: Satō, "
    "native: 佐藤, culture: ja }, { kind: given, text: Kōji, native: こうじ, culture: ja }] }";

// `nlohmann::json` keeps its keys sorted, so `dump()` of this object does not give the key order
// of the stored line; the command has to set that order itself.
nlohmann::json sato_koji() {
  return nlohmann::json::parse(
      R"({"display":"Satō Kōji","culture":"ja","order":"family-given","gender":"m","parts":[)"
      R"({"kind":"family","text":"Satō","native":"佐藤","culture":"ja"},)"
      R"({"kind":"given","text":"Kōji","native":"こうじ","culture":"ja"}]})");
}

// `native` is null here and absent from the stored line: a null is left out when an item is
// written.
nlohmann::json john_smith() {
  return nlohmann::json::parse(
      R"({"display":"John Smith","culture":"en","order":"given-family","gender":"m","parts":[)"
      R"({"kind":"given","text":"John","native":null,"culture":"en"},)"
      R"({"kind":"family","text":"Smith","native":null,"culture":"en"}]})");
}

const std::string kJohnSmithLine =
    "- { display: John Smith, culture: en, order: given-family, gender: m, parts: [{ kind: given, text: John, "
    "culture: en }, { kind: family, text: Smith, culture: en }] }\n";

// `place` writes behind the commands' back, even between two calls of one test, so a command has
// to read the file afresh and not answer from an earlier list.
class NamesShortlistFile : public NamesShortlist {
 protected:
  Answer toggle(const nlohmann::json& name, bool on) { return call("names_shortlist_toggle", {{"name", name}, {"on", on}}); }
  std::string shortlist() const { return file(".vorin/names-shortlist.yaml"); }
  void place(const std::string& text) { write_file(root() / ".vorin/names-shortlist.yaml", text); }
  // Gives the displays in the answer's order. It expects a JSON array of names, so check a call
  // that may be refused for `ok` first.
  std::vector<std::string> displays(const Answer& answer) {
    std::vector<std::string> out;
    for (const auto& n : nlohmann::json::parse(answer.json)) out.push_back(n.at("display"));
    return out;
  }
};

TEST_F(NamesShortlistFile, ToggleWritesOneItemLineAndTakesItOffAgain) {
  EXPECT_EQ(call("names_shortlist"), (Answer{true, "[]"}));
  // A toggle answers with the whole list after the change, the same answer a plain
  // `names_shortlist` then gives.
  const Answer on = toggle(sato_koji(), true);
  ASSERT_TRUE(on.ok) << on;
  EXPECT_EQ(shortlist(), std::string(kSatoKojiLine) + "\n");
  EXPECT_EQ(nlohmann::json::parse(on.json), nlohmann::json::array({sato_koji()}));
  EXPECT_EQ(call("names_shortlist"), on);

  EXPECT_EQ(toggle(sato_koji(), false), (Answer{true, "[]"}));
  EXPECT_EQ(shortlist(), "");
}

TEST_F(NamesShortlistFile, InPlaceEditsKeepCommentsAndOtherBytes) {
  // A header, a comment inside an item, prose a writer keeps as an item, and
  // a comment in another encoding (Latin-1 "é").
  const std::string before = "# Names for book two\n\n" + kJohnSmithLine +
                             "  # the butler, caf\xE9 scene\n- a few words of prose\n";
  place(before);
  const Answer on = toggle(sato_koji(), true);
  ASSERT_TRUE(on.ok) << on;
  EXPECT_EQ(displays(on), (std::vector<std::string>{"John Smith", "Satō Kōji"}));
  // The new item goes after the last line, even when that line is prose.
  EXPECT_EQ(shortlist(), before + kSatoKojiLine + "\n");
  ASSERT_TRUE(toggle(sato_koji(), false).ok);
  EXPECT_EQ(shortlist(), before) << "the file comes back byte for byte, the invalid UTF-8 too";

  EXPECT_EQ(displays(toggle(john_smith(), true)), (std::vector<std::string>{"John Smith"}));
  EXPECT_EQ(shortlist(), before) << "already listed: nothing written";
  ASSERT_TRUE(toggle(sato_koji(), false).ok);
  EXPECT_EQ(shortlist(), before) << "not listed: nothing written";

  // Removal runs from the item's line up to the next item, taking the indented comment along; the
  // header stands before the item and stays.
  ASSERT_TRUE(toggle(john_smith(), false).ok);
  EXPECT_EQ(shortlist(), "# Names for book two\n\n- a few words of prose\n")
      << "the item goes with its comment line; the prose item stays";
}

// Items are matched by display alone: the second one differs in gender and is written as JSON,
// which YAML also reads, yet one toggle removes both.
TEST_F(NamesShortlistFile, ToggleOffTakesEveryItemOfTheDisplay) {
  auto other = john_smith();
  other["gender"] = "u";
  place(kJohnSmithLine + "- " + other.dump() + "\n");
  EXPECT_EQ(toggle(john_smith(), false), (Answer{true, "[]"}));
  EXPECT_EQ(shortlist(), "");
}

TEST_F(NamesShortlistFile, AnAppendedLineStartsOnItsOwnLine) {
  // Cuts the final newline, so the file ends in the middle of a line. Without a line break put in
  // first, the new item would run on behind John Smith's closing brace.
  place("# kept\n" + kJohnSmithLine.substr(0, kJohnSmithLine.size() - 1));
  ASSERT_TRUE(toggle(sato_koji(), true).ok);
  EXPECT_EQ(shortlist(), "# kept\n" + kJohnSmithLine + kSatoKojiLine + "\n");
}

TEST_F(NamesShortlistFile, AMappingIsWrittenAgainWholeFromItsListLines) {
  // The items sit under a `names:` key, at two different indents. Satō Kōji is already listed, yet
  // the file is still rewritten: the key goes, both items take the standard one-line form, and
  // neither is repeated.
  place("names:\n" + kJohnSmithLine + "  - " + sato_koji().dump() + "\n");
  const Answer on = toggle(sato_koji(), true);
  ASSERT_TRUE(on.ok) << on;
  EXPECT_EQ(displays(on), (std::vector<std::string>{"John Smith", "Satō Kōji"}));
  EXPECT_EQ(shortlist(), kJohnSmithLine + kSatoKojiLine + "\n");
}

TEST_F(NamesShortlistFile, ReadsWhatItCanOfABrokenFile) {
  // The unclosed bracket makes the file unreadable as one YAML document, so the good item is found
  // only by reading item by item. The bare 12 is readable but is no name.
  place(kJohnSmithLine + "- { display: [unclosed\n" + "- 12\n");
  EXPECT_EQ(displays(call("names_shortlist")), (std::vector<std::string>{"John Smith"}));

  place(kJohnSmithLine + "- just prose\n");
  EXPECT_EQ(displays(call("names_shortlist")), (std::vector<std::string>{"John Smith"}));
}

// A set replaces the readable names and leaves the rest: John Smith goes, the header and prose
// stay in front, and the two equal names sent become one line.
TEST_F(NamesShortlistFile, SetKeepsTheHeaderAndUnreadableItemsAndDropsRepeats) {
  place("# header\n" + kJohnSmithLine + "- prose kept\n");
  const Answer set = call("names_shortlist_set", {{"names", {sato_koji(), sato_koji()}}});
  ASSERT_TRUE(set.ok) << set;
  EXPECT_EQ(displays(set), (std::vector<std::string>{"Satō Kōji"}));
  EXPECT_EQ(shortlist(), "# header\n- prose kept\n" + std::string(kSatoKojiLine) + "\n");

  // This flow mapping has no item lines that could be kept, so nothing of the old text remains.
  place("names: [1, 2]\n");
  ASSERT_TRUE(call("names_shortlist_set", {{"names", {john_smith()}}}).ok);
  EXPECT_EQ(shortlist(), kJohnSmithLine) << "not a plain list: the item lines alone";
}

}  // namespace
}  // namespace vorin::test

namespace vorin::test {
namespace {

// The written file reads the same in another YAML 1.2 reader: the surname No
// stays a text (a YAML 1.1 reader would take it for false), and so do names
// that look like numbers or null.
TEST_F(NamesShortlistFile, AnotherYaml12ReaderReadsTheSameNames) {
  auto no = nlohmann::json::parse(
      R"({"display":"No Jihun","culture":"ko","order":"family-given","gender":"m","parts":[)"
      R"({"kind":"family","text":"No","native":"노","culture":"ko"},)"
      R"({"kind":"given","text":"Jihun","native":"지훈","culture":"ko"}]})");
  // Each text would change its meaning if written unquoted: "null" would be a null, and in "12:
  // #x" the colon would start a mapping and the # a comment.
  auto odd = john_smith();
  odd["display"] = "null 12: #x";
  odd["parts"][0]["text"] = "null";
  odd["parts"][1]["text"] = "12: #x";
  const Answer set = call("names_shortlist_set", {{"names", {no, odd, sato_koji()}}});
  ASSERT_TRUE(set.ok) << set;
  // The reader gets the file's text as input and must print the list as a single line of JSON.
  const auto [lines, status] = run_with_input(VORIN_TEST_DATA_DIR "/names/read-yaml-1.2", {}, shortlist());
  ASSERT_EQ(status, 0);
  ASSERT_EQ(lines.size(), 1u);
  nlohmann::json expected = nlohmann::json::array();
  for (const auto& name : nlohmann::json::parse(set.json)) {
    // The answer carries a null `native` where the file has no such key, so those keys are dropped
    // before comparing with what the other reader saw.
    nlohmann::json written = name;
    for (auto& part : written["parts"]) {
      if (part["native"].is_null()) part.erase("native");
    }
    expected.push_back(written);
  }
  EXPECT_EQ(nlohmann::json::parse(lines[0]), expected);
  // Reading the file back gives the same answer as the set did, so an absent `native` becomes null
  // again.
  EXPECT_EQ(call("names_shortlist"), set);
}

}  // namespace
}  // namespace vorin::test
