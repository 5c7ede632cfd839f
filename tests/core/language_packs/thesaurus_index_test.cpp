/*
 * Checks how thesaurus JSON becomes a ThesaurusIndex and how that JSON is taken out of its zip
 * archive. The parser tests pass hand-written rows, mostly wrapped by pack_with, to
 * parse_thesaurus_json. The archive tests build zips with zip_write or a fixture helper and hand
 * them to load_thesaurus, or to read_thesaurus_archive where only the size cap matters. A parsed
 * index maps lower-case words to row numbers in synsets, so several checks turn on numbers that
 * name no row.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "core/language_packs/thesaurus_index.hpp"
#include "platform/zip/zip_write.hpp"
#include "support/pack_fixture.hpp"

namespace vorin {
namespace {

struct ParseCase {
  std::string name;
  std::string json;
  std::string error;  // empty: reads
};

// Here rows is comma-separated text without its outer brackets, while index is a complete JSON
// object. Nothing is escaped or checked, so a malformed row reaches the parser as written. For
// example, pack_with("") gives {"v":1,"s":[],"i":{"w":[0]}}.
std::string pack_with(const std::string& rows, const std::string& index = R"({"w":[0]})", int v = 1) {
  return R"({"v":)" + std::to_string(v) + R"(,"s":[)" + rows + R"(],"i":)" + index + "}";
}

TEST(ThesaurusIndex, ParseChecks) {
  // Ten rows numbered 0 to 9, so that 10 in the out-of-range case below is the first number past
  // the end.
  const std::string ten = [] {
    std::string rows;
    for (int i = 0; i < 10; ++i) rows += std::string(i ? "," : "") + R"(["n",["w)" + std::to_string(i) + R"("],""])";
    return rows;
  }();
  // A row is an array read by position, with three elements at the fewest and seven at the most.
  // An index that is present but empty counts as an empty pack, whereas a missing "i" or a
  // repeated field is a parse failure.
  const std::vector<ParseCase> cases = {
      {"three elements", pack_with(R"(["n",["w"],""])"), ""},
      {"seven elements", pack_with(R"(["n",["w"],"g",["x"],[0],"baku","note"])"), ""},
      {"eight elements", pack_with(R"(["n",["w"],"g",[],[],null,null,1])"), "thesaurus pack JSON could not be parsed"},
      {"two elements", pack_with(R"(["n",["w"]])"), "thesaurus pack JSON could not be parsed"},
      {"object row", pack_with(R"({"pos":"n"})"), "thesaurus pack JSON could not be parsed"},
      {"number for gloss", pack_with(R"(["n",["w"],3])"), "thesaurus pack JSON could not be parsed"},
      {"version 3", pack_with(R"(["n",["w"],""])", R"({"w":[0]})", 3), "unsupported or empty thesaurus pack format"},
      {"version 2", pack_with(R"(["n",["w"],""])", R"({"w":[0]})", 2), ""},
      {"no rows", pack_with(""), "unsupported or empty thesaurus pack format"},
      {"no index", pack_with(R"(["n",["w"],""])", "{}"), "unsupported or empty thesaurus pack format"},
      {"register formal", pack_with(R"(["n",["w"],"",[],[],"formal"])"), "unknown thesaurus register"},
      {"register Baku", pack_with(R"(["n",["w"],"",[],[],"Baku"])"), "unknown thesaurus register"},
      {"every key out of range", pack_with(ten, R"({"w":[10,99]})"), "thesaurus pack has no indexed words"},
      {"field twice", R"({"v":1,"v":1,"s":[["n",["w"],""]],"i":{"w":[0]}})", "thesaurus pack JSON could not be parsed"},
      {"missing i", R"({"v":1,"s":[["n",["w"],""]]})", "thesaurus pack JSON could not be parsed"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto index = parse_thesaurus_json(c.json);
    if (c.error.empty()) {
      // gtest evaluates the streamed text only when the expectation fails, so error() is not
      // called for a pack that parsed.
      EXPECT_TRUE(index.ok()) << index.error().display();
    } else {
      ASSERT_FALSE(index.ok());
      EXPECT_EQ(index.error().message(), c.error);
    }
  }
}

TEST(ThesaurusIndex, RowsAsStored) {
  std::string rows = R"(["s",["Quick"],"g",[],[9,10],"  baku ",""],["q",["a"],"",[],[],"  ",null],["noun",["b"],""])";
  // Seven filler rows bring the table to ten, which makes 9 the last valid row number.
  for (int i = 3; i < 10; ++i) rows += R"(,["n",["x"],""])";
  auto index = parse_thesaurus_json(pack_with(rows, R"({"Quick":[0,12],"gone":[99],"a":[1]})"));
  ASSERT_TRUE(index.ok());
  const ThesaurusIndex& t = index.value();
  EXPECT_EQ(t.synsets[0].pos, ThesaurusPos::Adjective);
  // Of the stored [9,10] only 9 names a row; the other number is dropped and the row itself is
  // kept.
  EXPECT_EQ(t.synsets[0].related, std::vector<std::uint32_t>{9});
  // The padding in "  baku " is trimmed before the name is matched. Letter case is not forgiven,
  // as the "Baku" case in ParseChecks shows.
  EXPECT_EQ(t.synsets[0].register_name, ThesaurusRegister::Baku);
  // An empty note is read as no note at all.
  EXPECT_EQ(t.synsets[0].nuance, std::nullopt);
  EXPECT_EQ(t.synsets[0].words, std::vector<std::string>{"Quick"});
  EXPECT_EQ(t.synsets[1].pos, ThesaurusPos::Other);
  EXPECT_EQ(t.synsets[1].register_name, ThesaurusRegister::Unmarked);
  // The spelled-out "noun" is not a known code. It falls back to Other, just as "q" does, and does
  // not fail the pack.
  EXPECT_EQ(t.synsets[2].pos, ThesaurusPos::Other);
  ASSERT_TRUE(t.index.contains("quick"));
  // Row 12 does not exist, so [0,12] shrinks to [0]. The key is lowered to "quick", while the word
  // inside the row keeps its capital.
  EXPECT_EQ(t.index.at("quick"), std::vector<std::uint32_t>{0});
  EXPECT_FALSE(t.index.contains("Quick"));
  // Its only row number was 99. With nothing left to point at, the key is left out and not stored
  // with an empty list.
  EXPECT_FALSE(t.index.contains("gone"));
}

// Of two index keys with one lower-case form, the later in the file counts.
TEST(ThesaurusIndex, LaterKeyOfOneLowerCaseFormCounts) {
  const std::string rows = R"(["n",["a"],""],["n",["b"],""])";
  // The row number tells which key won: "Run" points at 0 and "run" at 1. The result is {1} and
  // not {0,1}, so the later list replaces the earlier one without merging.
  EXPECT_EQ(parse_thesaurus_json(pack_with(rows, R"({"Run":[0],"run":[1]})")).value().index.at("run"),
            std::vector<std::uint32_t>{1});
  EXPECT_EQ(parse_thesaurus_json(pack_with(rows, R"({"run":[1],"Run":[0]})")).value().index.at("run"),
            std::vector<std::uint32_t>{0});
  // An exact repeat of an index key follows the same rule, although a repeated top-level field is
  // refused.
  EXPECT_EQ(parse_thesaurus_json(pack_with(rows, R"({"run":[1],"run":[0]})")).value().index.at("run"),
            std::vector<std::uint32_t>{0});
}

TEST(ThesaurusIndex, ArchiveChecks) {
  const std::string json = test::small_thesaurus_json();
  struct Case {
    std::string name;
    std::string archive;
    std::string error;
  };
  // The member must be named exactly thesaurus.json, with no folder and no capital. How it is
  // packed does not matter, since a stored member loads like a deflated one.
  const std::vector<Case> cases = {
      {"plain", test::thesaurus_archive(json), ""},
      {"not a zip", "PK nothing", "invalid thesaurus pack archive"},
      {"in a folder", zip_write({{"data/thesaurus.json", json}}).value(), "thesaurus pack is missing thesaurus.json"},
      {"other letter case", zip_write({{"Thesaurus.json", json}}).value(), "thesaurus pack is missing thesaurus.json"},
      {"stored, not deflated", zip_write({{"thesaurus.json", json, false}}).value(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto loaded = load_thesaurus(c.archive);
    if (c.error.empty()) {
      EXPECT_TRUE(loaded.ok()) << loaded.error().display();
    } else {
      ASSERT_FALSE(loaded.ok());
      EXPECT_EQ(loaded.error().message(), c.error);
    }
  }
}

// The cap holds on the bytes that come out, whatever size the archive declares.
TEST(ThesaurusIndex, MemberCapOnDeclaredAndActualSize) {
  // Spaces are enough here because read_thesaurus_archive returns the bytes without parsing them.
  // The cap is inclusive: a member of exactly that size is read and one byte more is refused.
  const std::string exact(kThesaurusMemberCap, ' ');
  const std::string over(kThesaurusMemberCap + 1, ' ');
  EXPECT_EQ(read_thesaurus_archive(zip_write({{"thesaurus.json", exact}}).value()).value().size(), exact.size());
  EXPECT_EQ(read_thesaurus_archive(zip_write({{"thesaurus.json", over}}).value()).error().message(),
            "thesaurus pack exceeds size limit");
  // The same member with its declared sizes lowered to 100 bytes in both headers.
  std::string lying = zip_write({{"thesaurus.json", over}}).value();
  // Overwrites four bytes in place, so the archive keeps its length and its other offsets stay
  // valid. memcpy is used because the field need not be aligned for a 32-bit value.
  const auto lower_sizes = [&](std::size_t header, std::size_t offset) {
    const std::uint32_t small = 100;
    std::memcpy(&lying[header + offset], &small, 4);
  };
  // The archive has one member, so the first hit of each signature is taken as that member's local
  // header and its central directory entry.
  const std::size_t local = lying.find("PK\x03\x04");
  const std::size_t central = lying.find("PK\x01\x02");
  ASSERT_NE(central, std::string::npos);
  // The uncompressed size sits at byte 22 of a local header and at byte 24 of a central directory
  // entry. Both are changed so that the two headers agree with each other.
  lower_sizes(local, 22);
  lower_sizes(central, 24);
  auto read = read_thesaurus_archive(lying);
  ASSERT_FALSE(read.ok());
  // Either message will do: the reader may stop at the cap or find that the data does not fit the
  // declared size. What matters is that no content is returned.
  EXPECT_TRUE(read.error().message() == "thesaurus pack exceeds size limit" ||
              read.error().message() == "could not read thesaurus data")
      << read.error().message();
}

}  // namespace
}  // namespace vorin
