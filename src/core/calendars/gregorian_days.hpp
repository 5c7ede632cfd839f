#pragma once
// Gregorian day numbers: the proleptic Gregorian calendar with astronomical
// year numbering over the fixed day count (day 1 is 0001-01-01, a Monday).

#include <cstdint>

namespace vorin {

struct GregorianDate {
  std::int64_t year = 1;
  std::uint32_t month = 1;
  std::uint32_t day = 1;
  bool operator==(const GregorianDate&) const = default;
};

bool is_gregorian_leap_year(std::int64_t year);
// Days of a month; a month number above 12 counts as 31 days.
std::uint32_t gregorian_month_length(std::int64_t year, std::uint32_t month);
std::int64_t fixed_from_gregorian(std::int64_t year, std::uint32_t month, std::uint32_t day);
GregorianDate gregorian_from_fixed(std::int64_t day);

// Division and remainder rounding towards negative infinity.
inline std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
inline std::int64_t floor_mod(std::int64_t a, std::int64_t b) { return a - floor_div(a, b) * b; }

}  // namespace vorin
