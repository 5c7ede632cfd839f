/*
 * Turns dates into day numbers by a closed formula, and back by peeling off blocks of 400, 100, 4
 * and 1 years. The way back calls the formula to find the month and day, so both must agree on
 * leap years.
 */
#include "core/calendars/gregorian_days.hpp"

namespace vorin {

bool is_gregorian_leap_year(std::int64_t year) {
  return (floor_mod(year, 4) == 0 && floor_mod(year, 100) != 0) || floor_mod(year, 400) == 0;
}

std::uint32_t gregorian_month_length(std::int64_t year, std::uint32_t month) {
  switch (month) {
    case 2: return is_gregorian_leap_year(year) ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
  }
}

std::int64_t fixed_from_gregorian(std::int64_t year, std::uint32_t month, std::uint32_t day) {
  const std::int64_t y = year - 1;
  const std::int64_t m = month;
  std::int64_t c = 0;
  // The month term counts February as 30 days, so later months lose 1 day in a leap year and 2
  // otherwise: for March it gives 61, corrected to 60 or 59.
  if (m > 2) c = is_gregorian_leap_year(year) ? -1 : -2;
  return 365 * y + floor_div(y, 4) - floor_div(y, 100) + floor_div(y, 400) + floor_div(367 * m - 362, 12) + c +
         static_cast<std::int64_t>(day);
}

GregorianDate gregorian_from_fixed(std::int64_t n) {
  const std::int64_t d0 = n - 1;
  const std::int64_t cycles = floor_div(d0, 146097);
  const std::int64_t d1 = floor_mod(d0, 146097);
  const std::int64_t centuries = d1 / 36524;
  const std::int64_t d2 = d1 % 36524;
  const std::int64_t quads = d2 / 1461;
  const std::int64_t d3 = d2 % 1461;
  const std::int64_t singles = d3 / 365;
  std::int64_t year = 400 * cycles + 100 * centuries + 4 * quads + singles;
  // A quotient of 4 comes up only on the last day of a 400-year or 4-year block, which still
  // belongs to the year just counted.
  if (centuries != 4 && singles != 4) year += 1;
  std::int64_t correction = 0;
  if (n >= fixed_from_gregorian(year, 3, 1)) correction = is_gregorian_leap_year(year) ? 1 : 2;
  const auto month =
      static_cast<std::uint32_t>(floor_div(12 * (n - fixed_from_gregorian(year, 1, 1) + correction) + 373, 367));
  const auto day = static_cast<std::uint32_t>(n - fixed_from_gregorian(year, month, 1) + 1);
  return {year, month, day};
}

}  // namespace vorin
