/*
 * Pins the exact text the YAML writer produces for block entries, flow values, long keys and
 * ordered mappings, and the decimal text of floats. The block and flow tables check each row
 * twice: the text must match character by character, and reading it back through the reader and
 * the JSON converter must give the starting value. The second check catches an expected text that
 * is itself wrong YAML. Plain json sorts its keys while ordered_json keeps insertion order, so the
 * choice of type decides the key order expected.
 */
#include "platform/yaml/yaml_writer.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/yaml/float_text.hpp"
#include "platform/yaml/yaml_reader.hpp"
#include "platform/yaml/yaml_to_json.hpp"

namespace vorin {
namespace {

using nlohmann::json;

// Failures are returned as texts. The callers expect a mapping, so such a text can't match and the
// failed comparison prints the reason.
json read_json(const std::string& text) {
  auto node = read_yaml(text);
  if (!node.ok()) return "read failed: " + node.error().text();
  auto value = yaml_to_json(*node);
  if (!value.ok()) return "convert failed: " + value.error().text();
  return *value;
}

// The name is more than a label: the loop below also uses it to find the row that is exempt from
// reading back, so that row can't be renamed alone.
struct EntryCase {
  std::string name;
  std::string key;
  json value;
  std::string expected;
};

TEST(YamlWriter, BlockEntryForms) {
  const std::string words100 =
      "The river ran cold under the old stone bridge where the children of the village played all summer";
  // The folding row depends on a text longer than 80. This one has 97 characters: the first 79 end
  // at "village", and adding " played" would make 86, so the break comes before that word.
  ASSERT_GT(words100.size(), 80u);
  // A word longer than the line limit stays whole, and the break comes at the next single space.
  const std::string long_word(90, 'x');
  // The sign after the bar follows the final line breaks: none gives "|-", one gives "|", more
  // give "|+", and so does a lone break. When the first line begins with a space, the indentation
  // is written out as in "|2-", since a reader would otherwise count that space as indentation.
  // Single quotes are the usual quoting, with an inner one doubled. Double quotes appear where a
  // character needs an escape, such as a tab or a carriage return.
  const std::vector<EntryCase> cases = {
      {"plain text", "summary", "Fire and ice", "summary: Fire and ice\n"},
      {"list items at the key's indentation", "aliases", json::array({"Bob", "Robert"}),
       "aliases:\n- Bob\n- Robert\n"},
      {"text without final break", "notes", "a\nb", "notes: |-\n  a\n  b\n"},
      {"text with one final break", "notes", "a\nb\n", "notes: |\n  a\n  b\n"},
      {"text with two final breaks", "notes", "a\n\n", "notes: |+\n  a\n\n"},
      {"a single line break", "notes", "\n", "notes: |+\n\n"},
      {"empty lines stay empty", "notes", "a\n\nb", "notes: |-\n  a\n\n  b\n"},
      {"first line begins with a space", "notes", " a\nb", "notes: |2-\n   a\n  b\n"},
      {"carriage return is quoted", "notes", "a\r\nb", "notes: \"a\\r\\nb\"\n"},
      {"line separator is quoted", "notes", "a\u2028b\nc", "notes: \"a\\Lb\\nc\"\n"},
      {"long text is folded", "summary", words100,
       "summary: >-\n  The river ran cold under the old stone bridge where the children of the village\n"
       "  played all summer\n"},
      {"no space to break at", "summary", long_word + " y", "summary: >-\n  " + long_word + "\n  y\n"},
      {"double spaces are not break points", "s", std::string(78, 'a') + "  b c",
       "s: >-\n  " + std::string(78, 'a') + "  b\n  c\n"},
      {"long text needing quotes is not folded", "s", "true " + std::string(90, 'a') + ": x",
       "s: 'true " + std::string(90, 'a') + ": x'\n"},
      {"boolean word", "k", "true", "k: 'true'\n"},
      {"capitalised boolean word", "k", "False", "k: 'False'\n"},
      {"year", "k", "1990", "k: '1990'\n"},
      {"leading zeros", "k", "0044", "k: '0044'\n"},
      {"null word", "k", "null", "k: 'null'\n"},
      {"tilde", "k", "~", "k: '~'\n"},
      {"empty text", "k", "", "k: ''\n"},
      {"float-looking text", "k", "1e5", "k: '1e5'\n"},
      {"hex-looking text", "k", "0x1F", "k: '0x1F'\n"},
      {"yes", "k", "yes", "k: 'yes'\n"},
      {"off", "k", "Off", "k: 'Off'\n"},
      {"leading space", "k", " a", "k: ' a'\n"},
      {"trailing space", "k", "a ", "k: 'a '\n"},
      {"colon space", "k", "a: b", "k: 'a: b'\n"},
      {"trailing colon", "k", "a:", "k: 'a:'\n"},
      {"space hash", "k", "a #b", "k: 'a #b'\n"},
      {"leading dash", "k", "- a", "k: '- a'\n"},
      {"leading hash", "k", "#a", "k: '#a'\n"},
      {"leading quote", "k", "'a", "k: '''a'\n"},
      {"leading document end", "k", "... x", "k: '... x'\n"},
      {"tab", "k", "a\tb", "k: \"a\\tb\"\n"},
      {"control character", "k", "a\x01", "k: \"a\\x01\"\n"},
      {"stored date stays plain", "when", "1850-06-01T14:05", "when: 1850-06-01T14:05\n"},
      {"circa date stays plain", "when", "~1850", "when: ~1850\n"},
      {"era date stays plain", "when", "era:1850", "when: era:1850\n"},
      {"commas are fine in block", "k", "a, b [c]", "k: a, b [c]\n"},
      {"apostrophe inside", "k", "O'Brien", "k: O'Brien\n"},
      {"null", "k", nullptr, "k: null\n"},
      {"boolean", "k", true, "k: true\n"},
      {"integer", "k", -12, "k: -12\n"},
      {"float", "k", 2.5, "k: 2.5\n"},
      {"whole float", "k", 2.0, "k: 2.0\n"},
      {"large float", "k", 1e16, "k: 1e+16\n"},
      {"infinity", "k", -std::numeric_limits<double>::infinity(), "k: -.inf\n"},
      {"mapping keys in byte order, nested two deeper", "k", json{{"b", 1}, {"a", json{{"c", 2}}}},
       "k:\n  a:\n    c: 2\n  b: 1\n"},
      {"mapping items", "aliases", json::array({"Bob", json{{"text", "Robert"}, {"case", "sensitive"}}}),
       "aliases:\n- Bob\n- case: sensitive\n  text: Robert\n"},
      {"list inside a mapping item", "family", json::array({json{{"of", "x"}, {"tags", json::array({"a"})}}}),
       "family:\n- of: x\n  tags:\n  - a\n"},
      {"block text in a list item", "k", json::array({"a\nb"}), "k:\n- |-\n  a\n  b\n"},
      {"nested lists", "k", json::array({json::array({"a", "b"}), "c"}), "k:\n- - a\n  - b\n- c\n"},
      {"empty list", "k", json::array(), "k: []\n"},
      {"empty mapping", "k", json::object(), "k: {}\n"},
      {"key that needs quotes", "a: b", 1, "'a: b': 1\n"},
      {"key that reads as a boolean", "true", 1, "'true': 1\n"},
      {"invalid UTF-8 becomes U+FFFD", "k", "a\xff", "k: a\xEF\xBF\xBD\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = yaml_block_entry(c.key, c.value);
    EXPECT_EQ(text, c.expected);
    // The byte 0xFF is replaced by U+FFFD while writing, so that row can't give back its starting
    // value and only its text is checked.
    if (c.name != "invalid UTF-8 becomes U+FFFD") EXPECT_EQ(read_json(text), json({{c.key, c.value}}));
  }
}

// Flow form needs more quoting than block form: "a, b [c]" stays plain in a block entry, while
// here a comma or bracket would end the item. Line breaks are escaped and a text of 120 characters
// is not folded, which keeps the value on one line.
TEST(YamlWriter, FlowForms) {
  const std::string long_text(120, 'a');
  const std::vector<std::pair<json, std::string>> cases = {
      {json::array({"Bob", json{{"text", "Robert"}, {"case", "sensitive"}}}), "[Bob, {case: sensitive, text: Robert}]"},
      {json::array({"a, b", "[x]", "{y}", "a:b", "why?"}), "['a, b', '[x]', '{y}', 'a:b', 'why?']"},
      {json::array({"a\nb", long_text}), "[\"a\\nb\", " + long_text + "]"},
      {json::array({"1990", true, nullptr, 0.5}), "['1990', true, null, 0.5]"},
      {json::object(), "{}"},
      {json::array(), "[]"},
      {json{{"a b", json::array()}}, "{a b: []}"},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(yaml_flow_value(value), expected);
    // A flow value is not an entry by itself, so it is set behind a key before reading.
    EXPECT_EQ(read_json("k: " + expected + "\n"), json({{"k", value}}));
  }
}

// YAML limits a key written in the short "key: value" form to 1024 characters, so a key of 1500
// must take the "? key" form with the colon on the next line.
TEST(YamlWriter, LongKeysAreWrittenAsExplicitKeys) {
  const std::string key(1500, 'k');
  // The values cover a number, a list, a mapping that holds the long key again further down, and a
  // text that needs escapes.
  const std::vector<json> values = {1, json::array({"a", "b"}), json{{"x", json{{key, "y"}}}}, "t\nu"};
  for (const json& value : values) {
    SCOPED_TRACE(value.dump());
    const std::string block = yaml_block_entry(key, value);
    // Only the first 40 characters are printed on failure, as the key alone has 1500.
    EXPECT_TRUE(block.starts_with("? " + key + "\n:")) << block.substr(0, 40);
    EXPECT_EQ(read_json(block), json({{key, value}}));
    EXPECT_EQ(read_json(yaml_flow_entry(key, value)), json({{key, value}}));
    // Inside a list item the long key stands beside the short key b, so both key forms must line
    // up in one mapping.
    EXPECT_EQ(read_json(yaml_block_entry("k", json::array({json{{key, value}, {"b", 1}}}))),
              json({{"k", json::array({json{{key, value}, {"b", 1}}})}}));
  }
}

TEST(YamlWriter, OrderedMappingsKeepTheirOrder) {
  nlohmann::ordered_json targets;
  targets["project"] = nullptr;
  targets["session"] = 500;
  targets["unit"] = "words";
  EXPECT_EQ(yaml_flow_entry("targets", targets), "targets: {project: null, session: 500, unit: words}\n");
  nlohmann::ordered_json record;
  record["format"] = 1;
  record["id"] = "abc";
  record["fields"] = nlohmann::ordered_json::object();
  // Sorted keys would put fields first, so this text shows that insertion order is kept. The
  // function writes the entries at the top level, without a key above them.
  EXPECT_EQ(yaml_block_mapping(record), "format: 1\nid: abc\nfields: {}\n");
}

// Whole numbers keep ".0", so they read back as floats and not as integers. The exponent form
// begins at 1e16 for large numbers and is used at 1e-6 for small ones, while 1e15 and 0.00001 are
// written out.
TEST(FloatText, WritesAsTheJsonWriter) {
  const std::vector<std::pair<double, std::string>> cases = {
      {2.0, "2.0"},       {2.5, "2.5"},         {0.0, "0.0"},         {-0.0, "-0.0"},
      {0.00001, "0.00001"}, {1e-6, "1e-6"},     {1.5e-7, "1.5e-7"},   {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},    {-123.456, "-123.456"}, {0.1, "0.1"},       {1.7976931348623157e308, "1.7976931348623157e+308"},
  };
  // Comparing texts tells -0.0 from 0.0, which are equal as numbers.
  for (const auto& [value, expected] : cases) EXPECT_EQ(float_decimal_text(value), expected) << expected;
}

}  // namespace
}  // namespace vorin
