/*
 * Checks how one written YAML scalar resolves to a JSON value. Each row's text is set behind a
 * key, read into a node, and the node of that first entry goes to yaml_scalar_to_json. The result
 * must match the row in value and in JSON type. Plain texts are resolved by their form, quoted and
 * block scalars stay texts, and tags can override either.
 */
#include "platform/yaml/yaml_scalar.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/yaml/yaml_reader.hpp"
#include "platform/yaml/yaml_to_json.hpp"

namespace vorin {
namespace {

using nlohmann::json;

// "k: <value>" read and resolved; NaN reported as the text "NaN".
json value_of(const std::string& written) {
  // The text is pasted in unchanged, so a row may span lines: "|-\n  12" becomes a block scalar
  // under k.
  auto node = read_yaml("k: " + written + "\n");
  // A failed read comes back as a text, so the comparison shows the reason and the remaining rows
  // still run.
  if (!node.ok()) return "read failed: " + node.error().text();
  const json v = yaml_scalar_to_json(node->entries.at(0).value);
  // NaN is unequal to itself, so it is swapped for a text that can be compared.
  if (v.is_number_float() && std::isnan(v.get<double>())) return "NaN";
  return v;
}

TEST(YamlScalar, CoreSchemaResolution) {
  const double inf = std::numeric_limits<double>::infinity();
  // Whole numbers widen with size: up to 9223372036854775807 they are signed, 18446744073709551615
  // is unsigned, and one more no longer fits 64 bits and becomes a float.
  const std::vector<std::pair<std::string, json>> cases = {
      // null
      {"", nullptr}, {"~", nullptr}, {"null", nullptr}, {"Null", nullptr}, {"NULL", nullptr},
      {"nULL", "nULL"},
      // booleans: only true/false; YAML 1.1 words stay texts
      {"true", true}, {"True", true}, {"TRUE", true}, {"false", false}, {"FALSE", false},
      {"tRUE", "tRUE"}, {"yes", "yes"}, {"no", "no"}, {"on", "on"}, {"off", "off"}, {"y", "y"},
      // integers
      {"0", 0}, {"1990", 1990}, {"0044", 44}, {"-12", -12}, {"+7", 7}, {"0o17", 15}, {"0x1F", 31},
      {"0xff", 255}, {"0o8", "0o8"}, {"0x", "0x"}, {"0b101", "0b101"}, {"1_000", "1_000"}, {"1:20", "1:20"},
      {"-0x1", "-0x1"}, {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"18446744073709551615", std::numeric_limits<std::uint64_t>::max()},
      {"18446744073709551616", 18446744073709551616.0},
      // floats
      {"2.5", 2.5}, {"3.", 3.0}, {".5", 0.5}, {"-.5", -0.5}, {"1e5", 1e5}, {"1E-2", 0.01}, {"+1.5e+3", 1500.0},
      {"1e400", inf}, {"-1e400", -inf}, {"1e-400", 0.0}, {".inf", inf}, {"-.Inf", -inf}, {"+.INF", inf},
      {".nan", "NaN"}, {".NaN", "NaN"}, {".NAN", "NaN"}, {"-.nan", "-.nan"}, {".", "."}, {"1e", "1e"},
      {"e5", "e5"}, {"1.2.3", "1.2.3"},
      // quoted and block scalars are texts
      {"'true'", "true"}, {"\"12\"", "12"}, {"''", ""}, {"\"~\"", "~"}, {"|-\n  12", "12"},
      // tags
      {"!!str 12", "12"}, {"!!str", ""}, {"! 12", "12"}, {"!!int '12'", 12}, {"!!float 1", 1.0},
      {"!!bool yes", "yes"}, {"!!null x", nullptr}, {"!custom 12", 12},
      // other texts
      {"1850-06-01", "1850-06-01"}, {"~1850", "~1850"}, {"era:1850", "era:1850"}, {"Bob", "Bob"},
  };
  for (const auto& [written, expected] : cases) {
    const json got = value_of(written);
    EXPECT_EQ(got, expected) << "written: " << written;
    // The JSON library compares numbers across kinds, so 3 equals 3.0. Only the type check shows
    // that "3." gives a float and "1990" a signed integer.
    EXPECT_EQ(got.type(), expected.type()) << "written: " << written;
  }
}

}  // namespace
}  // namespace vorin
