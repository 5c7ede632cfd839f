/*
 * Formats a double by taking the shortest scientific form from to_chars, splitting it into sign,
 * digits and exponent, and placing the decimal point itself.
 */
#include "platform/yaml/float_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vorin {

std::string float_decimal_text(double value) {
  // Negative zero also equals 0, so only signbit can tell it apart.
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));  // "-d.ddde+XX"
  const std::size_t e = sci.find('e');
  std::string_view mantissa = sci.substr(0, e);
  const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
  std::string out;
  if (!mantissa.empty() && mantissa[0] == '-') {
    out += '-';
    mantissa.remove_prefix(1);
  }
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  if (exponent >= -5 && exponent <= 15) {
    if (exponent >= 0) {
      const std::size_t int_len = static_cast<std::size_t>(exponent) + 1;
      // Too few digits are padded: 1500 has digits "15" and exponent 3, so two zeros give
      // "1500.0". Otherwise the point goes inside: "1225" with exponent 1 gives "12.25".
      if (digits.size() <= int_len) {
        out += digits + std::string(int_len - digits.size(), '0') + ".0";
      } else {
        out += digits.substr(0, int_len) + "." + digits.substr(int_len);
      }
    } else {
      // For 0.00012 the exponent is -4, so three zeros precede "12".
      out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return out;
  }
  out += digits.substr(0, 1);
  if (digits.size() > 1) out += "." + digits.substr(1);
  out += exponent < 0 ? "e-" : "e+";
  out += std::to_string(std::abs(exponent));
  return out;
}

}  // namespace vorin
