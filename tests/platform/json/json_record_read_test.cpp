// Reading declared records from a file's text and from an already-parsed value.

#include <gtest/gtest.h>

#include <vector>

#include "platform/json/json_io.hpp"
#include "platform/json/json_test_records.hpp"

namespace vorin {
namespace {

using namespace json_test;

// "ok" or the error text; for the value source "-" when the input is not
// something an argument object can hold (invalid JSON, repeated keys).
template <class T>
std::string text_outcome(std::string_view input) {
  auto read = read_json_text<T>(input);
  return read ? "ok" : read.error().text();
}

// The input goes through nlohmann's parser first, so the reader sees a finished value without
// positions, and its errors carry no line or column. Invalid JSON would throw here, before the
// reader is reached.
template <class T>
std::string value_outcome(std::string_view input) {
  auto read = read_json_value<T>(nlohmann::json::parse(input));
  return read ? "ok" : read.error().text();
}

// from_text and from_value are kept apart because the two sources can differ by more than the
// position: some inputs are refused with different words.
struct ReadCase {
  std::string name;
  std::string input;
  std::string from_text;
  std::string from_value;
};

template <class T>
void check(const std::vector<ReadCase>& cases) {
  // Each input is read from both sources as the same record type. The "-" must be tested before
  // value_outcome is called, since parsing invalid JSON there would throw and end the test instead
  // of reporting one case.
  for (const auto& c : cases) {
    EXPECT_EQ(text_outcome<T>(c.input), c.from_text) << c.name << ": " << c.input;
    if (c.from_value != "-") {
      EXPECT_EQ(value_outcome<T>(c.input), c.from_value) << c.name << ": " << c.input;
    }
  }
}

TEST(JsonRecordRead, RecordRules) {
  // Columns count from 1 and point at the last character read. In the repeated-key case the second
  // "title" takes columns 14 to 20, so the error names 20; a missing field is noticed only at the
  // closing brace, column 11 of {"words":1}. A value of the wrong kind that opens with a bracket
  // is refused before the bracket is read, so "tags":{} gives column 30, the colon. 4294967296 is
  // one more than a u32 can hold. In the array form, elements are taken in declared order and
  // optional ones at the end may be left out.
  check<Note>({
      {"minimal", R"({"title":"a","words":1})", "ok", "ok"},
      {"unknown keys skipped whatever they hold", R"({"title":"a","x":{"d":[1,{"y":null}]},"words":2})", "ok", "ok"},
      {"missing key", R"({"words":1})", "missing field `title` at line 1 column 11", "missing field `title`"},
      {"first missing in declared order", R"({})", "missing field `title` at line 1 column 2", "missing field `title`"},
      {"repeated key", R"({"title":"a","title":"a","words":1})", "duplicate field `title` at line 1 column 20", "-"},
      {"wrong kind", R"({"title":5,"words":1})", "invalid type: integer `5`, expected a string at line 1 column 10",
       "invalid type: integer `5`, expected a string"},
      {"null for required text", R"({"title":null,"words":1})",
       "invalid type: null, expected a string at line 1 column 13", "invalid type: null, expected a string"},
      {"null for optional text", R"({"title":"a","words":1,"label":null})", "ok", "ok"},
      {"negative for unsigned", R"({"title":"a","words":-1})",
       "invalid value: integer `-1`, expected u32 at line 1 column 23", "invalid value: integer `-1`, expected u32"},
      {"out of range", R"({"title":"a","words":4294967296})",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 31",
       "invalid value: integer `4294967296`, expected u32"},
      {"whole float for integer", R"({"title":"a","words":1.0})",
       "invalid type: floating point `1.0`, expected u32 at line 1 column 24",
       "invalid type: floating point `1.0`, expected u32"},
      {"fraction for integer", R"({"title":"a","words":1.5})",
       "invalid type: floating point `1.5`, expected u32 at line 1 column 24",
       "invalid type: floating point `1.5`, expected u32"},
      {"text never a number", R"({"title":"a","words":"1"})",
       "invalid type: string \"1\", expected u32 at line 1 column 24", "invalid type: string \"1\", expected u32"},
      {"list of wrong kind", R"({"title":"a","words":1,"tags":{}})",
       "invalid type: map, expected a sequence at line 1 column 30", "invalid type: map, expected a sequence"},
      {"boolean", R"({"title":"a","words":1,"pinned":1})",
       "invalid type: integer `1`, expected a boolean at line 1 column 33", "invalid type: integer `1`, expected a boolean"},
      {"not a record", "5", "invalid type: integer `5`, expected struct Note at line 1 column 1",
       "invalid type: integer `5`, expected struct Note"},
      {"list for record", R"("x")", "invalid type: string \"x\", expected struct Note at line 1 column 3",
       "invalid type: string \"x\", expected struct Note"},
      {"array form", R"(["a",1])", "ok", "ok"},
      {"array form too short", R"(["a"])", "invalid length 1, expected struct Note with 6 elements at line 1 column 5",
       "invalid length 1, expected struct Note with 6 elements"},
      {"array form too long", R"(["a",1,null,false,[],"draft","x"])", "trailing characters at line 1 column 30",
       "invalid length 7, expected fewer elements in array"},
      {"array form trailing comma", R"(["a",1,null,false,[],"draft",])", "trailing comma at line 1 column 30", "-"},
      {"malformed unknown value", R"({"title":"a","x":[1,,2],"words":1})", "expected value at line 1 column 21", "-"},
      {"error inside a nested line", "{\n  \"title\": \"a\",\n  \"words\": true\n}",
       "invalid type: boolean `true`, expected u32 at line 3 column 15", "invalid type: boolean `true`, expected u32"},
  });
}

TEST(JsonRecordRead, PlainEnums) {
  // An enum value may be a string or an object with that value as its single key and null inside.
  // The value that can be written but not read, legacy, is refused and left out of the list of
  // expected names. The text reader gives up on a number or null at its first character with
  // "expected value", where the value reader names the kind it found. With two keys the text
  // reader stops after the first pair, at column 44, the last letter of null.
  check<Note>({
      {"value string", R"({"title":"a","words":1,"phase":"final"})", "ok", "ok"},
      {"single-key object", R"({"title":"a","words":1,"phase":{"final":null}})", "ok", "ok"},
      {"unknown string", R"({"title":"a","words":1,"phase":"x"})",
       "unknown variant `x`, expected one of `draft`, `revised`, `final` at line 1 column 34",
       "unknown variant `x`, expected one of `draft`, `revised`, `final`"},
      {"written-only value", R"({"title":"a","words":1,"phase":"legacy"})",
       "unknown variant `legacy`, expected one of `draft`, `revised`, `final` at line 1 column 39",
       "unknown variant `legacy`, expected one of `draft`, `revised`, `final`"},
      {"object value not null", R"({"title":"a","words":1,"phase":{"final":1}})",
       "invalid type: integer `1`, expected unit at line 1 column 41", "invalid type: integer `1`, expected unit"},
      {"object with two keys", R"({"title":"a","words":1,"phase":{"draft":null,"final":null}})",
       "expected value at line 1 column 44", "invalid value: map, expected map with a single key"},
      {"empty object", R"({"title":"a","words":1,"phase":{}})", "expected value at line 1 column 33",
       "invalid value: map, expected map with a single key"},
      {"number", R"({"title":"a","words":1,"phase":5})", "expected value at line 1 column 32",
       "invalid type: integer `5`, expected string or map"},
      {"null", R"({"title":"a","words":1,"phase":null})", "expected value at line 1 column 32",
       "invalid type: null, expected string or map"},
  });
  // With just two allowed values the message joins them with "or" and drops "one of". The side is
  // optional, so null is accepted here, though it is refused for the phase of a Note.
  check<Renamed>({
      {"two values", R"({"name":"n","side":"up"})", "unknown variant `up`, expected `left` or `right` at line 1 column 23",
       "unknown variant `up`, expected `left` or `right`"},
      {"optional enum null", R"({"name":"n","side":null})", "ok", "ok"},
  });
}

TEST(JsonRecordRead, TaggedEnums) {
  // The kind may come after the other keys, as in the second case, so fields met before it cannot
  // be judged until it is known. In the array form the kind is the first element and is not
  // counted in the length: ["moved","a"] is reported as length 1 where 2 are needed. A kind
  // without fields, such as busy, is complete by itself.
  check<Change>({
      {"kind alone", R"({"kind":"busy"})", "ok", "ok"},
      {"kind anywhere", R"({"to":"b","kind":"moved","from":"a"})", "ok", "ok"},
      {"array form", R"(["moved","a","b"])", "ok", "ok"},
      {"unknown kind", R"({"kind":"x"})", "unknown variant `x`, expected one of `busy`, `moved`, `renamed` at line 1 column 11",
       "unknown variant `x`, expected one of `busy`, `moved`, `renamed`"},
      {"no kind", R"({"from":"a"})", "missing field `kind` at line 1 column 12", "missing field `kind`"},
      {"empty array", "[]", "missing field `kind` at line 1 column 2", "missing field `kind`"},
      {"kind not text", R"({"kind":1})", "invalid type: integer `1`, expected variant identifier at line 1 column 9",
       "invalid type: integer `1`, expected variant identifier"},
      {"variant field missing", R"({"kind":"moved","from":"a"})", "missing field `to` at line 1 column 27",
       "missing field `to`"},
      {"variant array too short", R"(["moved","a"])",
       "invalid length 1, expected struct variant Change::Moved with 2 elements at line 1 column 13",
       "invalid length 1, expected struct variant Change::Moved with 2 elements"},
      {"repeated kind", R"({"kind":"busy","kind":"busy"})", "duplicate field `kind` at line 1 column 21", "-"},
      {"repeated variant field", R"({"kind":"moved","from":"a","from":"a","to":"b"})",
       "duplicate field `from` at line 1 column 33", "-"},
      {"wrong kind of value", "5", "invalid type: integer `5`, expected internally tagged enum Change at line 1 column 1",
       "invalid type: integer `5`, expected internally tagged enum Change"},
  });
  // The check above only tells whether reading succeeds, so the values are compared here. The keys
  // stand in a different order than the members of Moved, which shows that they are matched by
  // name.
  auto moved = read_json_text<Change>(R"({"to":"b","kind":"moved","from":"a"})");
  ASSERT_TRUE(moved.ok());
  EXPECT_EQ(moved.value(), (Change{Moved{"a", "b"}}));
  // In the array form the remaining elements fill the members in order, and the last one is itself
  // an enum read from its string.
  auto renamed = read_json_value<Change>(nlohmann::json::parse(R"(["renamed","n","right"])"));
  ASSERT_TRUE(renamed.ok());
  EXPECT_EQ(renamed.value(), (Change{Renamed{"n", Side::right}}));
}

TEST(JsonRecordRead, OtherFieldKinds) {
  // A tuple record is read only from an array, and an object is refused before its brace is read,
  // hence column 0. Its third element may be left out: two elements pass, but one is too short.
  check<Synset>({
      {"tuple", R"(["n",["w"]])", "ok", "ok"},
      {"tuple given as object", R"({"pos":"n"})", "invalid type: map, expected tuple struct Synset at line 1 column 0",
       "invalid type: map, expected tuple struct Synset"},
      {"tuple too short", R"(["n"])", "invalid length 1, expected tuple struct Synset with 3 elements at line 1 column 5",
       "invalid length 1, expected tuple struct Synset with 3 elements"},
  });
  // Unlike Note, this record refuses unknown keys. The error comes as soon as the key "depth"
  // ends, at column 18, before the missing height is noticed. 70000 is above 65535, the largest
  // u16.
  check<Window>({
      {"rejected key", R"({"width":1,"depth":2})",
       "unknown field `depth`, expected `width` or `height` at line 1 column 18",
       "unknown field `depth`, expected `width` or `height`"},
      {"i16 range", R"({"width":70000,"height":1})", "invalid value: integer `70000`, expected u16 at line 1 column 14",
       "invalid value: integer `70000`, expected u16"},
  });
  // A record without fields still skips unknown keys in an object, but an array must be empty, as
  // there is no field to take an element.
  check<Empty>({{"no fields", R"({"a":1})", "ok", "ok"}, {"no fields as array", "[1]", "trailing characters at line 1 column 2",
                                                         "invalid length 1, expected fewer elements in array"}});
  check<PackState>({
      {"trailing text", R"({"installed":{}} x)", "trailing characters at line 1 column 18", "-"},
      {"byte-order mark", "\xEF\xBB\xBF{\"installed\":{}}", "expected value at line 1 column 1", "-"},
      {"empty file", "", "EOF while parsing a value at line 1 column 0", "-"},
      {"trailing white space", "{\"installed\":{}}  \n", "ok", "ok"},
      {"map keeps later entry", R"({"installed":{"a":{"title":"1","words":1},"a":{"title":"2","words":2}}})", "ok", "-"},
      {"repeated record key", R"({"installed":{},"installed":{}})", "duplicate field `installed` at line 1 column 27", "-"},
      {"record inside map carries its position", "{\"installed\":{\n\"a\":{\"words\":1}}}",
       "missing field `title` at line 2 column 15", "missing field `title`"},
      {"enum map key", R"({"installed":{},"counts":{"nope":1}})",
       "unknown variant `nope`, expected one of `draft`, `revised`, `final` at line 1 column 32",
       "unknown variant `nope`, expected one of `draft`, `revised`, `final`"},
      {"map of wrong kind", R"({"installed":[]})", "invalid type: sequence, expected a map at line 1 column 13",
       "invalid type: sequence, expected a map"},
      {"pair too short", R"({"installed":{},"pair":["a"]})", "invalid length 1, expected a tuple of size 2 at line 1 column 28",
       "invalid length 1, expected a tuple of size 2"},
      {"pair too long", R"({"installed":{},"pair":["a","b","c"]})", "trailing characters at line 1 column 33",
       "invalid length 3, expected fewer elements in array"},
      {"list of tagged", R"({"installed":{},"changes":[{"kind":"busy"},["moved","a","b"]]})", "ok", "ok"},
      {"any value and numbers", R"({"installed":{},"extra":{"z":[1.5,null]},"ratio":3,"offset":-9})", "ok", "ok"},
      {"i64 range", R"({"installed":{},"offset":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 44",
       "invalid value: integer `9223372036854775808`, expected i64"},
  });
  // The table only shows that a repeated map key is accepted; this shows which of the two entries
  // stays.
  auto map = read_json_text<PackState>(R"({"installed":{"a":{"title":"1","words":1},"a":{"title":"2","words":2}}})");
  ASSERT_TRUE(map.ok());
  EXPECT_EQ(map.value().installed.at("a").title, "2");
}

TEST(JsonRecordRead, ArgumentObjectKeepsLastOfRepeatedKey) {
  // The parser has already dropped the first title when the reader gets the value, so no duplicate
  // can be reported, unlike in read_json_text, which refuses the same input.
  auto note = read_json_value<Note>(nlohmann::json::parse(R"({"title":"a","title":"b","words":1})"));
  ASSERT_TRUE(note.ok());
  EXPECT_EQ(note.value().title, "b");
}

// The input is read both from text and from a parsed value, and both must give the expected patch.
struct PatchCase {
  std::string input;
  NotePatch expected;
};

TEST(JsonRecordRead, PatchKeysHaveThreeStates) {
  // The outer optional tells whether the key was given, the inner one whether it held a value or
  // null. That lets a patch clear a label, which is different from leaving it alone. The target is
  // a single optional, so for it null and a missing key are the same.
  const std::optional<std::optional<std::string>> absent;
  // The inner optional is spelled out because std::nullopt alone would empty the outer one and
  // mean an absent key.
  const std::optional<std::optional<std::string>> cleared{std::optional<std::string>{}};
  const std::optional<std::optional<std::string>> set{std::optional<std::string>{"x"}};
  const std::vector<PatchCase> cases = {
      {"{}", {absent, std::nullopt}},
      {R"({"label":null,"target":null})", {cleared, std::nullopt}},
      {R"({"label":"x","target":4})", {set, 4}},
      {"[]", {absent, std::nullopt}},
      {"[null]", {cleared, std::nullopt}},
      {R"(["x",4])", {set, 4}},
  };
  for (const auto& c : cases) {
    // The array form keeps the three states as well: [] leaves the label absent, [null] clears it
    // and ["x",4] sets both fields. Both reads are asserted before value() is used.
    auto from_text = read_json_text<NotePatch>(c.input);
    auto from_value = read_json_value<NotePatch>(nlohmann::json::parse(c.input));
    ASSERT_TRUE(from_text.ok()) << c.input << ": " << from_text.error().text();
    ASSERT_TRUE(from_value.ok()) << c.input << ": " << from_value.error().text();
    EXPECT_EQ(from_text.value(), c.expected) << c.input;
    EXPECT_EQ(from_value.value(), c.expected) << c.input;
  }
  // The patch has two fields, so a third element is refused, and the message gives the full length
  // of the array.
  EXPECT_EQ(value_outcome<NotePatch>(R"(["x",4,5])"), "invalid length 3, expected fewer elements in array");
}

TEST(JsonRecordRead, KeptKeysRoundTrip) {
  // Settings holds on to the keys it does not declare and writes them back. The declared theme
  // comes first, then the kept keys by name, so alpha precedes zeta although the input has them
  // the other way round.
  const std::string text = R"({"zeta":{"n":[true]},"theme":"dark","alpha":1})";
  auto read = read_json_text<Settings>(text);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(to_json_string(read.value()), R"({"theme":"dark","alpha":1,"zeta":{"n":[true]}})");
  auto from_value = read_json_value<Settings>(nlohmann::json::parse(text));
  ASSERT_TRUE(from_value.ok());
  EXPECT_EQ(from_value.value(), read.value());
}

TEST(JsonRecordRead, WrittenRecordsReadBack) {
  // The values are chosen to strain the writer: a map key outside ASCII, a title with a line break
  // and quotes, an enum as a map key, all three kinds of Change, a ratio small enough for an
  // exponent, a negative offset and free-form JSON. Equality after reading shows that nothing is
  // lost on the way.
  PackState state;
  state.installed["é"] = Note{"t\n\"q\"", 7, "l", true, {"a", "b"}, Phase::revised};
  state.counts = {{Phase::final, 2}};
  state.changes = {Change{Busy{}}, Change{Moved{"a", "b"}}, Change{Renamed{"n", Side::left}}};
  state.pair = {"x", "y"};
  state.ratio = 1e-7;
  state.offset = -5;
  state.extra = nlohmann::json::parse(R"({"k":[1,2.5,"s",null,false]})");
  // Both layouts must read back to the same record, so the white space of the pretty form may not
  // change a value. The text is printed on failure, since the error only gives a position in it.
  for (auto layout : {JsonLayout::compact, JsonLayout::pretty}) {
    const std::string text = to_json_string(state, layout);
    auto back = read_json_text<PackState>(text);
    ASSERT_TRUE(back.ok()) << back.error().text() << "\n" << text;
    EXPECT_EQ(back.value(), state);
    auto from_value = read_json_value<PackState>(nlohmann::json::parse(text));
    ASSERT_TRUE(from_value.ok()) << from_value.error().text();
    EXPECT_EQ(from_value.value(), state);
  }
}

// A SharedList is written and read as the array a std::vector makes, errors included.
TEST(JsonRecordRead, SharedListsAreArraysLikeVectors) {
  // One note leaves its optional parts empty and the other fills them, so both forms of each are
  // written and read.
  const std::vector<Note> notes = {Note{"a", 1, std::nullopt, false, {}, Phase::draft},
                                   Note{"b", 2, "l", true, {"x"}, Phase::final}};
  const SharedList<Note> shared(notes);
  const SharedList<Note> copy = shared;
  // Equal addresses show that a copy shares its elements with the original and does not duplicate
  // them.
  EXPECT_EQ(&copy[1], &shared[1]);
  for (auto layout : {JsonLayout::compact, JsonLayout::pretty}) {
    const std::string text = to_json_string(notes, layout);
    // The vector's text is the measure: the shared list must write exactly the same characters in
    // both layouts.
    EXPECT_EQ(to_json_string(shared, layout), text);
    auto back = read_json_text<SharedList<Note>>(text);
    ASSERT_TRUE(back.ok()) << back.error().text();
    EXPECT_EQ(back.value(), shared);
  }
  // An element of the wrong kind, a value that is no array, and a note without its words. The
  // errors are compared with those of the vector and not with fixed texts, so the two types cannot
  // drift apart even if the wording changes.
  for (const std::string bad : {"[1]", "{}", "[{\"title\": \"a\"}]"}) {
    auto as_vector = read_json_text<std::vector<Note>>(bad);
    auto as_shared = read_json_text<SharedList<Note>>(bad);
    ASSERT_FALSE(as_vector.ok());
    ASSERT_FALSE(as_shared.ok());
    EXPECT_EQ(as_shared.error().text(), as_vector.error().text());
  }
}

}  // namespace
}  // namespace vorin
