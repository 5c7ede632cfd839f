/*
 * Exercises small value and text helpers through tables of inputs and expected results: JSON
 * scalars to text, field key validity, field definition objects, and YAML text for entries and
 * single lines. The tests share no state; the tables are built inside the tests and walked in a
 * loop, with the input or key streamed so a failing row can be told apart. The expected strings
 * are exact, so a change in spacing, quoting, key order or line folding shows up here.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/collections/field_def_object.hpp"
#include "core/collections/field_key.hpp"
#include "core/values/json_scalar_text.hpp"
#include "core/yaml_edit/pad_flow_braces.hpp"
#include "core/yaml_edit/yaml_entry_text.hpp"

namespace vorin {
namespace {

using nlohmann::json;

TEST(JsonScalarText, ScalarsGiveTextOthersNone) {
  // A whole double keeps its ".0", so 2.0 and the integer 2 stay distinct as text.
  // 18446744073709551615 is the largest unsigned 64-bit value and would not survive a signed
  // conversion. Infinity has no JSON form and gives none, while an empty string is still text.
  const std::vector<std::pair<json, std::optional<std::string>>> cases = {
      {2.5, "2.5"},         {2.0, "2.0"},      {1e16, "1e+16"},     {true, "true"},  {false, "false"},
      {-7, "-7"},           {json(18446744073709551615ull), "18446744073709551615"},
      {"Bob", "Bob"},       {"", ""},          {nullptr, std::nullopt}, {json::array({1}), std::nullopt},
      {json::object(), std::nullopt}, {std::numeric_limits<double>::infinity(), std::nullopt},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(json_scalar_to_string(value), expected) << value.dump();

  const json text = "x";
  const json number = 3;
  EXPECT_EQ(opt_value_as_str(&text), "x");
  // Stricter than json_scalar_to_string: a number gives none here instead of "3", and a null
  // pointer counts as an absent value.
  EXPECT_EQ(opt_value_as_str(&number), std::nullopt);
  EXPECT_EQ(opt_value_as_str(nullptr), std::nullopt);
}

TEST(FieldKey, Validity) {
  // The length limit lies between 32 and 33 characters. Digits and underscores are fine inside a
  // key but not at its start, and capitals are refused in any position tried.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"beat_2", true},  {"a", true},   {std::string(32, 'a'), true}, {std::string(33, 'a'), false},
      {"", false},       {"2beat", false}, {"_beat", false},        {"Beat", false},
      {"beAt", false},   {"be-at", false}, {"bé", false},
  };
  for (const auto& [key, valid] : cases) EXPECT_EQ(is_valid_field_key(key), valid) << key;
  EXPECT_EQ(default_lang(), "en");
}

TEST(FieldDefObject, KeepsUnknownKeysAndWritesOptionsOnlyForChoice) {
  // "hint" stands for a key the helper doesn't know and must carry over. The old name and options
  // must not leak through: with no name given, "Old" disappears.
  const json stored = {{"type", "choice"}, {"name", "Old"}, {"options", {"a", "b"}}, {"hint", "mine"}};
  struct Case {
    std::string type;
    std::optional<std::string> name;
    const json* stored;
    json expected;
  };
  const std::vector<Case> cases = {
      {"text", std::nullopt, &stored, {{"type", "text"}, {"hint", "mine"}}},
      {"choice", "POV", &stored, {{"type", "choice"}, {"name", "POV"}, {"options", {"x"}}, {"hint", "mine"}}},
      {"number", "N", nullptr, {{"type", "number"}, {"name", "N"}}},
  };
  // A stored value that isn't an object offers nothing to keep, so the result holds the type
  // alone.
  const json not_a_mapping = "text";
  EXPECT_EQ(field_def_object("date", std::nullopt, {}, &not_a_mapping), json({{"type", "date"}}));
  for (const auto& c : cases) {
    // The same options {"x"} are passed for all three types, so their absence from the text and
    // number results shows that the type decides.
    EXPECT_EQ(field_def_object(c.type, c.name, {"x"}, c.stored), c.expected) << c.type;
  }
}

TEST(PadFlowBraces, SpacesInsideBracesOutsideQuotes) {
  // Only flow mappings are padded: list brackets and empty braces stay as they are. Braces inside
  // quotes are text, including after an escaped \" or a doubled ''. The apostrophe in O'Brien sits
  // inside a plain word and opens no quote, so the braces after it are still padded.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{id: a, name: B}", "{ id: a, name: B }"},
      {"[Bob, {text: Robert, case: sensitive}]", "[Bob, { text: Robert, case: sensitive }]"},
      {"{}", "{}"},
      {"{a: {}}", "{ a: {} }"},
      {"{a: {b: c}}", "{ a: { b: c } }"},
      {"['{x}', \"{y}\"]", "['{x}', \"{y}\"]"},
      {"{a: \"q\\\"{\"}", "{ a: \"q\\\"{\" }"},
      {"{a: 'it''s {x}'}", "{ a: 'it''s {x}' }"},
      {"{name: O'Brien, x: {a: b}}", "{ name: O'Brien, x: { a: b } }"},
      {"{? '{a}': b, ? \"{c}\" : d}", "{ ? '{a}': b, ? \"{c}\" : d }"},
      {"plain text", "plain text"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(pad_flow_braces(in), out) << in;
}

TEST(YamlEntryText, EntriesAndItemLines) {
  // At 95 characters this has to fold. The first folded line takes 78 characters plus two of
  // indent, 80 in total; adding " any" would make it 84.
  const std::string hundred =
      "She kept the lighthouse for forty years and never once let the lamp go dark in any storm at sea";
  struct Case {
    std::string key;
    json value;
    std::string expected;
  };
  // The mapping comes out as culture, then given, because nlohmann::json keeps object keys sorted.
  // Text with a line break becomes a literal block, and a{b} stays unpadded since it is a plain
  // scalar.
  const std::vector<Case> cases = {
      {"aliases", json::array({"Bob", "Robert"}), "aliases:\n- Bob\n- Robert\n"},
      {"summary", "Fire and ice", "summary: Fire and ice\n"},
      {"summary", hundred,
       "summary: >-\n  She kept the lighthouse for forty years and never once let the lamp go dark in\n"
       "  any storm at sea\n"},
      {"notes", "a\nb", "notes: |-\n  a\n  b\n"},
      {"name", json{{"given", "Ann"}, {"culture", "en"}}, "name:\n  culture: en\n  given: Ann\n"},
      {"aliases", json::array({"a{b}"}), "aliases:\n- a{b}\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(yaml_entry_text(c.key, c.value), c.expected) << c.key;

  EXPECT_EQ(yaml_item_line("beat", json{{"id", "a"}, {"name", "B"}}), "  beat: { id: a, name: B }");
  // A comma would end the item inside a flow list, so 'x, y' is quoted while z stays plain.
  EXPECT_EQ(yaml_item_line("tags", json::array({"x, y", "z"})), "  tags: ['x, y', z]");
  // The entry must stay on one line, so the break is written as an escape in double quotes.
  EXPECT_EQ(yaml_item_line("logline", "two\nlines"), "  logline: \"two\\nlines\"");
  // ordered_json keeps insertion order; a plain json object would put color first.
  nlohmann::ordered_json ordered;
  ordered["id"] = "p1";
  ordered["name"] = "Main";
  ordered["color"] = "ai";
  EXPECT_EQ(yaml_item_line_ordered("line", ordered), "  line: { id: p1, name: Main, color: ai }");
}

}  // namespace
}  // namespace vorin
