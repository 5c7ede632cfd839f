/*
 * Checks two ways of writing a double: append_json_float, which turns to exponents for very small
 * and very large values, and plain_float_text, which writes all digits out.
 */
#include "platform/json/json_float_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vorin {
namespace {

struct FloatCase {
  double value;
  std::string written;
};

TEST(JsonFloatText, WrittenForm) {
  // The changes of form lie between 0.00001 and 0.000001 and between 1e15 and 1e16. JSON has no
  // NaN or infinity, so these become null, and negative zero loses its sign.
  const std::vector<FloatCase> cases = {
      {2.0, "2.0"},
      {-2.5, "-2.5"},
      {0.0, "0.0"},
      {-0.0, "0.0"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {0.00001, "0.00001"},
      {0.000015, "0.000015"},
      {0.000001, "1e-6"},
      {1.5e-7, "1.5e-7"},
      {1e15, "1000000000000000.0"},
      {999999999999999.9, "999999999999999.9"},
      {1e16, "1e+16"},
      {1.23e17, "1.23e+17"},
      {123456.789, "123456.789"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
      {std::nan(""), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& c : cases) {
    std::string out;
    append_json_float(out, c.value);
    EXPECT_EQ(out, c.written) << c.value;
  }
}

TEST(JsonFloatText, SinglePrecisionUsesItsOwnShortestDigits) {
  std::string out;
  // Widened to double, 0.1f is 0.10000000149011612, so "0.1" shows that the digits are chosen for
  // the float.
  append_json_float(out, 0.1f);
  EXPECT_EQ(out, "0.1");
}

TEST(JsonFloatText, PlainFormOfErrorTexts) {
  // Unlike the JSON form, this one keeps the sign of negative zero.
  const std::vector<FloatCase> cases = {
      {1.0, "1.0"}, {1.5, "1.5"}, {1e16, "10000000000000000.0"}, {1.5e-7, "0.00000015"}, {-0.0, "-0.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(plain_float_text(c.value), c.written) << c.value;
}

}  // namespace
}  // namespace vorin
