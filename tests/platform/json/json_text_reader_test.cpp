/*
 * Checks parse_json_text from three sides: the exact error text and position for malformed input,
 * the depth at which nesting is refused, and the kind of value that each sort of number or literal
 * becomes. The first two go through parse_outcome, which turns a result into a string, while the
 * last inspects the parsed nlohmann::json directly.
 */
#include "platform/json/json_text_reader.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

struct SyntaxCase {
  std::string input;
  std::string error;  // the full text with its position
};

// Folds success and failure into one string, so that a table row can expect either "ok" or an
// error text with a single comparison.
std::string parse_outcome(std::string_view input) {
  auto parsed = parse_json_text(input);
  return parsed ? "ok" : parsed.error().text();
}

TEST(JsonTextReader, SyntaxErrorsAndPositions) {
  // Columns count bytes from 1: the two-byte letter in the row with \xc3\xa9 puts the stray x at
  // column 9. At the end of input the column is that of the last byte read, or 0 on a line with
  // none. Some errors show only after more bytes are read: a bad hex digit is reported at the end
  // of its four digits, and invalid UTF-8 at the closing quote. A number too large is an error,
  // but 1e-400, too small for a double, is accepted.
  const std::vector<SyntaxCase> cases = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"  \n", "EOF while parsing a value at line 2 column 0"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {"{} x", "trailing characters at line 1 column 4"},
      {"{}  \n ", "ok"},
      {"[1,2", "EOF while parsing a list at line 1 column 4"},
      {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
      {"\"abc", "EOF while parsing a string at line 1 column 4"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
      {"tru", "EOF while parsing a value at line 1 column 3"},
      {"nul1", "expected ident at line 1 column 4"},
      {"True", "expected value at line 1 column 1"},
      {"[x]", "expected value at line 1 column 2"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"\"\\x\"", "invalid escape at line 1 column 3"},
      {"\"\\u12", "EOF while parsing a string at line 1 column 5"},
      {"\"\\u12G4\"", "invalid escape at line 1 column 7"},
      {"\"\\uD800x\"", "unexpected end of hex escape at line 1 column 8"},
      {"\"\\uDC00\"", "lone leading surrogate in hex escape at line 1 column 7"},
      {"\"\\uD800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
      {"\"\\uD83D\\uDE00\"", "ok"},
      {"\"\xff\"", "invalid unicode code point at line 1 column 3"},
      {"\"a\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"01", "invalid number at line 1 column 2"},
      {"-x", "invalid number at line 1 column 2"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"1.x", "invalid number at line 1 column 3"},
      {"1e", "EOF while parsing a value at line 1 column 2"},
      {"1e400", "number out of range at line 1 column 5"},
      {"1e-400", "ok"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"[\n  1,\n  x]", "expected value at line 3 column 3"},
      {"{\"\xc3\xa9\":1}x", "trailing characters at line 1 column 9"},
      {"// note\n{}", "expected value at line 1 column 1"},
      {"\f{}", "expected value at line 1 column 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_outcome(c.input), c.error) << c.input;
}

TEST(JsonTextReader, NestingLimit) {
  // 127 open arrays are the deepest accepted; the bracket that opens the 128th is where the error
  // points.
  const std::string deep127 = std::string(127, '[') + std::string(127, ']');
  const std::string deep128 = std::string(128, '[') + std::string(128, ']');
  EXPECT_EQ(parse_outcome(deep127), "ok");
  EXPECT_EQ(parse_outcome(deep128), "recursion limit exceeded at line 1 column 128");
  // These brackets are never closed, yet the error is the depth one at column 128 and not an EOF,
  // so reading stops there however long the input is.
  EXPECT_EQ(parse_outcome(std::string(100000, '[')), "recursion limit exceeded at line 1 column 128");
}

TEST(JsonTextReader, FreeValues) {
  auto parsed = parse_json_text(R"({"b":[1,-2,2.5,18446744073709551615,-0],"a":"x","a":"y","n":null,"t":true})");
  ASSERT_TRUE(parsed.ok()) << parsed.error().text();
  // operator[] on a const nlohmann::json cannot add a missing key, so each key looked up below has
  // to be in the text.
  const nlohmann::json& v = parsed.value();
  EXPECT_EQ(v["a"], "y");  // a repeated key keeps its last value
  EXPECT_TRUE(v["b"][0].is_number_unsigned());
  EXPECT_TRUE(v["b"][1].is_number_integer());
  EXPECT_EQ(v["b"][2].get<double>(), 2.5);
  // This is 2^64 - 1, the largest 64-bit unsigned value; it fits neither a signed 64-bit integer
  // nor, exactly, a double.
  EXPECT_EQ(v["b"][3].get<std::uint64_t>(), 18446744073709551615u);
  // An integer has no negative zero, so -0 is kept as a floating-point number.
  EXPECT_TRUE(v["b"][4].is_number_float());
  EXPECT_TRUE(v["n"].is_null());
  EXPECT_EQ(v["t"], true);
}

}  // namespace
}  // namespace vorin
