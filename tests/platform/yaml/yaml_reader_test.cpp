/*
 * Tests the YAML reader together with the lookup and the JSON conversion that work on its tree. A
 * text is first read into nodes that keep order, repeated keys, scalar style and position; the
 * later steps decide what to refuse. Errors come back as values with a line and column counted
 * from zero, and become one-based only when turned into text. Limits on depth, node count and size
 * are tested with inputs built to exceed them.
 */
#include "platform/yaml/yaml_reader.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/yaml/yaml_lookup.hpp"
#include "platform/yaml/yaml_to_json.hpp"

namespace vorin {
namespace {

using nlohmann::json;

std::vector<std::string> keys_of(const YamlNode& mapping) {
  std::vector<std::string> keys;
  for (const auto& entry : mapping.entries) keys.push_back(entry.key.text);
  return keys;
}

// The reader accepts a repeated key and keeps both entries; it is the lookup and the conversion
// that refuse it.
TEST(YamlReader, KeepsOrderAndRepeatedKeys) {
  auto node = read_yaml("zeta: 1\ntitle: T\nalpha: [a, b]\ntitle: U\n");
  ASSERT_TRUE(node.ok()) << node.error().text();
  ASSERT_TRUE(node->is_mapping());
  EXPECT_EQ(keys_of(*node), (std::vector<std::string>{"zeta", "title", "alpha", "title"}));

  // The match holds the first two entries and the full count, so a caller can point at the
  // repeated one.
  const YamlKeyMatch title = yaml_find_key(*node, "title");
  EXPECT_EQ(title.count, 2u);
  EXPECT_EQ(title.first->value.text, "T");
  EXPECT_EQ(title.second->value.text, "U");
  EXPECT_EQ(yaml_find_key(*node, "missing").count, 0u);

  auto unique = yaml_unique_value(*node, "title");
  ASSERT_FALSE(unique.ok());
  EXPECT_EQ(unique.error(), (YamlError{"duplicate field `title`", 3, 0}));
  auto alpha = yaml_unique_value(*node, "alpha");
  ASSERT_TRUE(alpha.ok());
  ASSERT_NE(*alpha, nullptr);
  EXPECT_TRUE((*alpha)->is_sequence());
  EXPECT_TRUE((*alpha)->flow);
  // A missing key is not an error but a null pointer, so callers must check both ok() and the
  // pointer before they use the value.
  EXPECT_EQ(yaml_unique_value(*node, "missing").value(), nullptr);

  auto as_json = yaml_to_json(*node);
  ASSERT_FALSE(as_json.ok());
  // The conversion refuses the same key at the same place but with its own wording.
  EXPECT_EQ(as_json.error(), (YamlError{"duplicate entry with key `title`", 3, 0}));
}

TEST(YamlReader, ScalarsKeepTextStyleAndPlace) {
  auto node = read_yaml("a: plain\nb: 'single'\nc: \"dou\\tble\"\nd: |\n  lit\ne: >-\n  fol\n  ded\nf:\ng: ~\nh: &x !!str 1\n");
  ASSERT_TRUE(node.ok()) << node.error().text();
  struct Expect {
    std::string text;
    YamlScalarStyle style;
    YamlMark mark;
    std::string tag;
  };
  // A mark points to where the node begins, including its style sign or anchor: d is placed at its
  // "|" and h at "&x", not at the 1. The literal text keeps its last line break, while ">-" joins
  // its lines with a space and drops it.
  const std::vector<Expect> expected = {
      {"plain", YamlScalarStyle::Plain, {0, 3}, ""},
      {"single", YamlScalarStyle::SingleQuoted, {1, 3}, ""},
      {"dou\tble", YamlScalarStyle::DoubleQuoted, {2, 3}, ""},
      {"lit\n", YamlScalarStyle::Literal, {3, 3}, ""},
      {"fol ded", YamlScalarStyle::Folded, {5, 3}, ""},
      {"", YamlScalarStyle::Plain, {9, 0}, ""},  // an empty value is placed where the next node starts
      {"~", YamlScalarStyle::Plain, {9, 3}, ""},
      {"1", YamlScalarStyle::Plain, {10, 3}, "tag:yaml.org,2002:str"},
  };
  // Checked with ASSERT because the loop uses the same index for both lists.
  ASSERT_EQ(node->entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const YamlNode& v = node->entries[i].value;
    SCOPED_TRACE(node->entries[i].key.text);
    EXPECT_EQ(v.text, expected[i].text);
    EXPECT_EQ(v.style, expected[i].style);
    EXPECT_EQ(v.mark, expected[i].mark);
    // The short tag !!str is stored in its full form; a node without a written tag has an empty
    // one, even where its text looks like a number.
    EXPECT_EQ(v.tag, expected[i].tag);
  }
}

TEST(YamlReader, DocumentsAndConversion) {
  const std::vector<std::pair<std::string, json>> cases = {
      {"", nullptr},
      {"# only a comment\n", nullptr},
      {"\xEF\xBB\xBFid: a\n", json{{"id", "a"}}},
      {"---\nid: a\n...\n", json{{"id", "a"}}},
      {"- a\n- [1, {b: c}]\n", json::array({"a", json::array({1, json{{"b", "c"}}})})},
      {"a: &x {b: 1}\nc: *x\n", json{{"a", json{{"b", 1}}}, {"c", json{{"b", 1}}}}},
      {"<<: x\n", json{{"<<", "x"}}},
      {"1: one\n~: n\n", json{{"1", "one"}, {"~", "n"}}},
      {"a: \"\\N\\_\"\n", json{{"a", "\u0085\u00a0"}}},
  };
  // Keys stay text in the result, so 1 and ~ become "1" and "~", while values are typed. An alias
  // gives a full copy of its node, "<<" is an ordinary key and not a merge, and a text without
  // content is null.
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    auto node = read_yaml(text);
    ASSERT_TRUE(node.ok()) << node.error().text();
    auto value = yaml_to_json(*node);
    ASSERT_TRUE(value.ok()) << value.error().text();
    EXPECT_EQ(*value, expected);
  }
}

TEST(YamlReader, ErrorsAreValuesWithTheirPlace) {
  struct Case {
    std::string text;
    std::string message_start;
    int line;
    int column;
  };
  // 200 open brackets against a limit of 128: the error is at column 128, counted from zero, which
  // is the 129th bracket and the first one too deep.
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  std::string bomb = "a: &a [x, x, x, x, x, x, x, x, x, x]\n";
  // Each line holds ten aliases to the line before, so the size grows tenfold per letter: a has 10
  // entries, b stands for 100, and k would stand for 10^11. An alias must be counted by the nodes
  // it stands for; the error comes at the third alias of line d, long before that size is reached.
  for (char c = 'b'; c <= 'k'; ++c) {
    const char prev = static_cast<char>(c - 1);
    bomb += std::string(1, c) + ": &" + c + " [*" + prev + ", *" + prev + ", *" + prev + ", *" + prev + ", *" +
            prev + ", *" + prev + ", *" + prev + ", *" + prev + ", *" + prev + ", *" + prev + "]\n";
  }
  const std::vector<Case> cases = {
      {"a: [1, 2\n", "end of sequence flow not found", 1, 0},
      {"a: b\n\tc: d\n", "illegal tab when looking for indentation", 1, 0},
      {"a: b\nc\n", "a line of a mapping without \":\"", 1, 0},
      {"a: b\nc d: e\nf\n", "a line of a mapping without \":\"", 2, 0},
      {"a: \xff\n", "the text is not valid UTF-8", 0, 3},
      {"a: 1\n---\nb: 2\n", "more than one YAML document", 1, 0},
      {deep, "nesting deeper than 128 levels", 0, 128},
      {bomb, "too many nodes", 3, 15},
      {"a: &a [*a]\n", "alias to a node that is not complete", 0, 7},
      {"? [a]\n: b\n", "a mapping key must be a scalar", 0, 2},
  };
  for (const auto& c : cases) {
    // Cut to 40 characters because the two built texts are long.
    SCOPED_TRACE(c.text.substr(0, 40));
    auto node = read_yaml(c.text);
    YamlError error;
    // Some texts may be read and fail only in the conversion. The table does not say which step
    // refuses, just that one does and with which message and place.
    if (node.ok()) {
      auto value = yaml_to_json(*node);
      ASSERT_FALSE(value.ok());
      error = value.error();
    } else {
      error = node.error();
    }
    // The beginning of the message is enough, so details after it may change; line and column must
    // match exactly.
    EXPECT_TRUE(error.message.starts_with(c.message_start)) << error.message;
    EXPECT_EQ(error.line, c.line) << error.text();
    EXPECT_EQ(error.column, c.column) << error.text();
  }
}

TEST(YamlReader, RefusesTextsOverTheSizeLimit) {
  YamlReadLimits limits;
  limits.max_bytes = 8;
  // The text has 12 bytes against a limit of 8; the one below has 5.
  EXPECT_FALSE(read_yaml("a: 12345678\n", limits).ok());
  EXPECT_TRUE(read_yaml("a: 1\n", limits).ok());
}

TEST(YamlError, TextCountsFromOne) {
  EXPECT_EQ((YamlError{"bad", 0, 4}).text(), "bad at line 1 column 5");
  EXPECT_EQ(yaml_format_error("vorin.yaml", {"bad", 1, 0}).display(), "cannot parse vorin.yaml: bad at line 2 column 1");
}

}  // namespace
}  // namespace vorin
