#pragma once
// Dates of the proleptic Gregorian calendar, with astronomical year numbering
// (the year before 1 is 0), as a count of days since 1970-01-01.

#include <cstdint>

namespace vorin {

struct CivilDate {
  std::int64_t year = 1970;
  std::uint32_t month = 1;
  std::uint32_t day = 1;
  bool operator==(const CivilDate&) const = default;
};

// Days since 1970-01-01 of a date whose month is 1 to 12 and day 1 to 31.
std::int64_t days_from_civil(std::int64_t year, std::uint32_t month, std::uint32_t day);
CivilDate civil_from_days(std::int64_t days);

bool is_leap_year(std::int64_t year);
// Days of a month; a month number outside 1 to 12 counts as 31 days.
std::uint32_t days_in_month(std::int64_t year, std::uint32_t month);

// Division and remainder rounding towards negative infinity.
inline std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
inline std::int64_t floor_mod(std::int64_t a, std::int64_t b) { return a - floor_div(a, b) * b; }

}  // namespace vorin
