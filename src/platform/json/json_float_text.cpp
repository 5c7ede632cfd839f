/*
 * Formats floating-point numbers as text from their shortest round-trip digits. shortest_digits
 * splits a finite, non-zero magnitude into digits and a power of ten, and append_plain lays them
 * out without an exponent. The JSON writer's form switches to exponent notation for very large or
 * small values, while plain_float_text never does. Both deal with sign, zero and non-finite values
 * before asking for digits.
 */
#include "platform/json/json_float_text.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace vorin {
namespace {

// Shortest round-trip digits of a finite non-zero magnitude and the power of
// ten of its first digit.
struct Digits {
  char digits[32];
  int count = 0;
  int exponent = 0;
};

// Works on F itself: 0.1f gives the single digit 1, while the same value widened to double would
// need many more.
template <class F>
Digits shortest_digits(F magnitude) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  (void)ec;
  Digits d;
  const char* p = buf;
  for (; p < end && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') d.digits[d.count++] = *p;
  }
  if (p < end) {  // "e-07", "e+16"
    ++p;
    const bool negative = p < end && *p == '-';
    // std::from_chars does not accept a leading plus, so the sign is stepped over and applied
    // afterwards.
    if (p < end && (*p == '-' || *p == '+')) ++p;
    std::from_chars(p, end, d.exponent);
    if (negative) d.exponent = -d.exponent;
  }
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

void append_plain(std::string& out, const Digits& d) {
  // Digits 15 with exponent -3 take two zeros after the point and give 0.0015.
  if (d.exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    out.append(d.digits, static_cast<std::size_t>(d.count));
    return;
  }
  const int whole = d.exponent + 1;
  // Digits 15 with exponent 2 give 150.0; digits 1234 with exponent 1 give 12.34.
  if (d.count <= whole) {
    out.append(d.digits, static_cast<std::size_t>(d.count));
    out.append(static_cast<std::size_t>(whole - d.count), '0');
    out += ".0";
  } else {
    out.append(d.digits, static_cast<std::size_t>(whole));
    out += '.';
    out.append(d.digits + whole, static_cast<std::size_t>(d.count - whole));
  }
}

template <class F>
void append_float(std::string& out, F value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // Negative zero compares equal to 0 too and loses its sign here; plain_float_text keeps it as
  // -0.0.
  if (value == 0) {
    out += "0.0";
    return;
  }
  if (value < 0) out += '-';
  const Digits d = shortest_digits(std::fabs(value));
  if (d.exponent >= -5 && d.exponent <= 15) {
    append_plain(out, d);
    return;
  }
  out += d.digits[0];
  if (d.count > 1) {
    out += '.';
    out.append(d.digits + 1, static_cast<std::size_t>(d.count - 1));
  }
  out += d.exponent < 0 ? "e-" : "e+";
  out += std::to_string(d.exponent < 0 ? -d.exponent : d.exponent);
}

}  // namespace

void append_json_float(std::string& out, double value) { append_float(out, value); }
void append_json_float(std::string& out, float value) { append_float(out, value); }

std::string plain_float_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  std::string out;
  if (std::signbit(value)) out += '-';
  if (value == 0) return out + "0.0";
  append_plain(out, shortest_digits(std::fabs(value)));
  return out;
}

}  // namespace vorin
