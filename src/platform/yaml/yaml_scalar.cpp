/*
 * Works out which type a YAML scalar has and converts its text to that value. Control enters at
 * resolve_scalar, which weighs the node's tag and then its style, or directly at
 * resolve_plain_scalar for bare text. The plain path tries null and boolean spellings, then
 * integers, then infinities, not-a-number and general floats, so a whole number is claimed before
 * the wider float grammar sees it. A text that matches none of these keeps the default type Text;
 * there is no separate error value.
 */
#include "platform/yaml/yaml_scalar.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vorin {
namespace {

constexpr std::string_view kCoreTag = "tag:yaml.org,2002:";

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_octal(char c) { return c >= '0' && c <= '7'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// An empty view gives false, so a lone "-" is not taken for an integer without digits.
bool all_of(std::string_view s, bool (*pred)(char)) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!pred(c)) return false;
  }
  return true;
}

// [-+]? ( \. [0-9]+ | [0-9]+ ( \. [0-9]* )? ) ( [eE] [-+]? [0-9]+ )?
bool is_core_float(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  // Digits are counted on both sides of the point because either side may be empty, but not both:
  // "1." and ".5" pass, "." and "+" fail.
  std::size_t int_digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++int_digits;
  std::size_t frac_digits = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++frac_digits;
    if (int_digits == 0 && frac_digits == 0) return false;
  } else if (int_digits == 0) {
    return false;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    std::size_t exp_digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++exp_digits;
    // "1e" and "1e+" fail here, as an exponent mark needs at least one digit.
    if (exp_digits == 0) return false;
  }
  // Leftover characters fail the match, so "1.2.3" and "12px" stay text.
  return i == s.size();
}

YamlScalarValue float_value(double v) {
  YamlScalarValue out;
  out.type = YamlScalarType::Float;
  out.number = v;
  return out;
}

// A core-schema float text as a double, locale-independent. Out of range
// gives an infinity or zero of the right sign.
double parse_float(std::string_view s) {
  // The sign is set aside and applied at the end, because std::from_chars accepts no leading "+".
  // Negating last also gives "-0.0" and a negative overflow their sign.
  const bool negative = !s.empty() && s[0] == '-';
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  std::string text(s);
  if (!text.empty() && text[0] == '.') text.insert(text.begin(), '0');
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Decide overflow or underflow from the decimal exponent of the first significant digit.
    long exponent = 0;
    // from_chars reports the same error for too large and too small and leaves v alone, so the
    // direction has to be worked out from the text.
    const std::size_t e = text.find_first_of("eE");
    const std::string_view mantissa = std::string_view(text).substr(0, e);
    if (e != std::string::npos) {
      std::string_view exp_text = std::string_view(text).substr(e + 1);
      const bool exp_negative = !exp_text.empty() && exp_text[0] == '-';
      if (!exp_text.empty() && (exp_text[0] == '-' || exp_text[0] == '+')) exp_text.remove_prefix(1);
      long magnitude = 0;
      for (char c : exp_text) magnitude = std::min<long>(magnitude * 10 + (c - '0'), 1L << 40);
      exponent = exp_negative ? -magnitude : magnitude;
    }
    const std::size_t point = mantissa.find('.');
    const std::size_t int_len = point == std::string_view::npos ? mantissa.size() : point;
    const std::size_t first = mantissa.find_first_of("123456789");
    // Where the first nonzero digit stands relative to the point. For "1e400" lead is 1 and the
    // sum 401, which gives infinity. For "0.001e-400" first is 4 and int_len 1, so lead is -2 and
    // the sum -402, which gives zero.
    long lead = first == std::string_view::npos ? 0
                : first < int_len                ? static_cast<long>(int_len - first)
                                                 : -static_cast<long>(first - int_len - 1);
    v = (exponent + lead > 0) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -v : v;
}

// Accumulates digits of a base; false when it does not fit 64 bits.
bool parse_unsigned(std::string_view digits, int base, std::uint64_t& out) {
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), out, base);
  return r.ec == std::errc() && r.ptr == digits.data() + digits.size();
}

// Takes digits too long for 64 bits. Precision beyond a double is lost, and a long enough run of
// digits ends as infinity rather than as a failure.
double digits_as_double(std::string_view digits, int base) {
  double v = 0;
  for (char c : digits) {
    // Setting bit 0x20 folds upper case letters to lower case, so 'F' and 'f' both give 15.
    const int d = is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
    v = v * base + d;
  }
  return v;
}

// The digits must already be checked against the base, so a failed parse means that they overflow
// 64 bits, and the value becomes a float. They are read without a sign, which leaves the whole
// unsigned range for large positive numbers.
YamlScalarValue integer_value(std::string_view digits, int base, bool negative) {
  YamlScalarValue out;
  out.type = YamlScalarType::Int;
  std::uint64_t magnitude = 0;
  if (!parse_unsigned(digits, base, magnitude)) {
    const double v = digits_as_double(digits, base);
    return float_value(negative ? -v : v);
  }
  constexpr std::uint64_t kMaxSigned = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    if (magnitude <= kMaxSigned) {
      out.integer = -static_cast<std::int64_t>(magnitude);
    } else if (magnitude == kMaxSigned + 1) {
      // The magnitude 9223372036854775808 has no positive signed counterpart to negate, so the
      // minimum is given directly.
      out.integer = std::numeric_limits<std::int64_t>::min();
    } else {
      // Below the signed minimum neither integer field fits: -9223372036854775809 becomes a float.
      return float_value(-static_cast<double>(magnitude));
    }
  } else if (magnitude <= kMaxSigned) {
    out.integer = static_cast<std::int64_t>(magnitude);
  } else {
    out.unsigned_integer = magnitude;
    out.is_unsigned = true;
  }
  return out;
}

}  // namespace

YamlScalarValue resolve_plain_scalar(std::string_view s) {
  YamlScalarValue out;
  if (s.empty() || s == "~" || s == "null" || s == "Null" || s == "NULL") {
    out.type = YamlScalarType::Null;
    return out;
  }
  if (s == "true" || s == "True" || s == "TRUE" || s == "false" || s == "False" || s == "FALSE") {
    out.type = YamlScalarType::Bool;
    out.boolean = s[0] == 't' || s[0] == 'T';
    return out;
  }
  const char first = s[0];
  // The numeric forms below start with a digit, a sign or a point, so ordinary words leave here at
  // once as text.
  if (!is_digit(first) && first != '-' && first != '+' && first != '.') return out;

  // The prefixed forms take no sign: "-0x1F" also fails the decimal and float tests and stays
  // text.
  if (s.size() > 2 && s[0] == '0' && s[1] == 'o' && all_of(s.substr(2), is_octal)) {
    return integer_value(s.substr(2), 8, false);
  }
  if (s.size() > 2 && s[0] == '0' && s[1] == 'x' && all_of(s.substr(2), is_hex)) {
    return integer_value(s.substr(2), 16, false);
  }
  {
    const bool signed_text = first == '-' || first == '+';
    const std::string_view digits = signed_text ? s.substr(1) : s;
    // Leading zeros do not mean octal: "0044" is 44. This must run before the float test, whose
    // grammar accepts bare digits too.
    if (all_of(digits, is_digit)) return integer_value(digits, 10, first == '-');
  }
  {
    std::string_view rest = s;
    const bool negative = rest[0] == '-';
    if (rest[0] == '-' || rest[0] == '+') rest.remove_prefix(1);
    if (rest == ".inf" || rest == ".Inf" || rest == ".INF") {
      const double inf = std::numeric_limits<double>::infinity();
      return float_value(negative ? -inf : inf);
    }
  }
  // Compared with the sign still in place, so "-.nan" stays text although "-.inf" is a number.
  if (s == ".nan" || s == ".NaN" || s == ".NAN") return float_value(std::numeric_limits<double>::quiet_NaN());
  if (is_core_float(s)) return float_value(parse_float(s));
  return out;
}

// A core tag is judged before the style, so a quoted "12" tagged "!!int" still becomes a number.
// Other tags on a plain scalar, apart from "!", do not stop the normal resolution. A node that is
// not a scalar gives the default Text value.
YamlScalarValue resolve_scalar(const YamlNode& scalar) {
  YamlScalarValue text_value;
  if (scalar.kind != YamlKind::Scalar) return text_value;
  const std::string& tag = scalar.tag;
  // Tags are compared in full form, so the "!!" shorthand must be expanded before the node arrives
  // here.
  if (tag.starts_with(kCoreTag)) {
    const std::string_view name = std::string_view(tag).substr(kCoreTag.size());
    if (name == "null") {
      YamlScalarValue out;
      out.type = YamlScalarType::Null;
      return out;
    }
    if (name == "bool" || name == "int" || name == "float") {
      const YamlScalarValue v = resolve_plain_scalar(scalar.text);
      const bool fits = (name == "bool" && v.type == YamlScalarType::Bool) ||
                        (name == "int" && v.type == YamlScalarType::Int) ||
                        (name == "float" && (v.type == YamlScalarType::Float || v.type == YamlScalarType::Int));
      if (!fits) return text_value;
      if (name == "float" && v.type == YamlScalarType::Int) {
        // Widens an integer under "!!float", reading the field that is_unsigned selects: "3" gives
        // 3.0.
        return float_value(v.is_unsigned ? static_cast<double>(v.unsigned_integer) : static_cast<double>(v.integer));
      }
      return v;
    }
    return text_value;  // str and every other core tag
  }
  if (tag == "!" || scalar.style != YamlScalarStyle::Plain) return text_value;
  return resolve_plain_scalar(scalar.text);
}

}  // namespace vorin
