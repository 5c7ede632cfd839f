// The records of the assistant's edits as the front end sends and receives them: items and
// ranges read by key or by position, with the readers' error texts, and the answers written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ai/ai_edit_records.hpp"
#include "core/ai/ai_place_item.hpp"
#include "core/ai/ai_range.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

// Gives "ok" or the reader's error text, so that a table can hold both outcomes as strings. The
// input must be well-formed JSON, since parse throws on anything else before the reader is
// reached.
template <class T>
std::string read_outcome(const std::string& input) {
  auto read = read_json_value<T>(nlohmann::json::parse(input));
  return read ? "ok" : read.error().text();
}

TEST(AiEditRecords, ItemsReadByKeyOrByPosition) {
  struct Case {
    std::string input;
    std::string outcome;
  };
  // With keys, the order is free and anchor and at may be left out or null. By position the kind
  // comes first, then the fields in fixed order. The error for a short array does not count the
  // kind, so ["note",null,"t"] has length 2, while the one for a long array does, giving 5 for the
  // last edit.
  const std::vector<Case> cases = {
      {R"({"kind":"note","text":"t"})", "ok"},
      {R"({"kind":"note","text":"t","anchor":null,"at":null})", "ok"},
      {R"({"text":"t","kind":"note"})", "ok"},
      {R"({"kind":"edit","old":"a","new":"b","why":"c"})", "ok"},
      {R"({"kind":"note","anchor":"a"})", "missing field `text`"},
      {R"({"kind":"edit","old":"a","new":"b"})", "missing field `why`"},
      {R"({"kind":"remark","text":"t"})", "unknown variant `remark`, expected `note` or `edit`"},
      {R"({"text":"t"})", "missing field `kind`"},
      {R"(["note",null,"t",null])", "ok"},
      {R"(["edit","a","b","c"])", "ok"},
      // By position every value is there, an absent one as null.
      {R"(["note",null,"t"])", "invalid length 2, expected struct variant AiPlaceItem::Note with 3 elements"},
      {R"(["edit","a","b"])", "invalid length 2, expected struct variant AiPlaceItem::Edit with 3 elements"},
      {R"(["edit","a","b","c","d"])", "invalid length 5, expected fewer elements in array"},
      {R"({"kind":"note","text":"t","at":-1})", "invalid value: integer `-1`, expected u32"},
      {"7", "invalid type: integer `7`, expected internally tagged enum AiPlaceItem"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_outcome<AiPlaceItem>(c.input), c.outcome) << c.input;

  // The table only shows that an array is accepted; this shows that each value lands in its own
  // field, with the anchor before the text.
  auto note = read_json_value<AiPlaceItem>(nlohmann::json::parse(R"(["note","lamp","Which?",4])"));
  ASSERT_TRUE(note.ok());
  EXPECT_EQ(note.value(), (AiPlaceItem{AiNote{"lamp", "Which?", 4}}));
}

TEST(AiEditRecords, RangesAndAnswers) {
  EXPECT_EQ(read_outcome<AiRange>(R"({"start":1,"end":2})"), "ok");
  EXPECT_EQ(read_outcome<AiRange>("[1,2]"), "ok");
  // A range has no kind in front, so here the reported length is that of the whole array.
  EXPECT_EQ(read_outcome<AiRange>("[1]"), "invalid length 1, expected struct AiRange with 2 elements");
  EXPECT_EQ(read_outcome<AiRange>(R"({"start":3})"), "missing field `end`");
  // 4294967296 is 2 to the power of 32, one more than a u32 can hold. It is refused, not wrapped
  // to 0.
  EXPECT_EQ(read_outcome<AiRange>(R"({"start":4294967296,"end":1})"),
            "invalid value: integer `4294967296`, expected u32");

  // Absent values are written as null instead of being left out. The comparison is on the text, so
  // the order of the keys is checked too.
  EXPECT_EQ(to_json_string(AiPlaceItem{AiNote{std::nullopt, "t", std::nullopt}}),
            R"({"kind":"note","anchor":null,"text":"t","at":null})");
  EXPECT_EQ(to_json_string(AiPlaced{std::nullopt, std::nullopt, {{0, AiPlaceOutcome::inside_markup}}}),
            R"({"change":null,"version":null,"items":[{"index":0,"outcome":"inside_markup"}]})");
  // An answer with nothing in it still has all its keys, with an empty array and a zero where
  // there is no null.
  EXPECT_EQ(to_json_string(AiUnmarked{}), R"({"changes":[],"removed":0,"version":null})");
  EXPECT_EQ(to_json_string(AiResolved{}), R"({"change":null,"version":null})");
}

}  // namespace
}  // namespace vorin
