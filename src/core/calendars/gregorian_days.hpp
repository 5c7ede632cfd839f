#pragma once
// Gregorian day numbers: the proleptic Gregorian calendar with astronomical
// year numbering over the fixed day count (day 1 is 0001-01-01, a Monday).

#include <cstdint>

#include "platform/time/civil_days.hpp"

namespace vorin {

using GregorianDate = CivilDate;

// The fixed day of 1970-01-01.
inline constexpr std::int64_t kFixedDayOfUnixEpoch = 719163;

inline bool is_gregorian_leap_year(std::int64_t year) { return is_leap_year(year); }
// Days of a month; a month number above 12 counts as 31 days.
inline std::uint32_t gregorian_month_length(std::int64_t year, std::uint32_t month) {
  return days_in_month(year, month);
}
inline std::int64_t fixed_from_gregorian(std::int64_t year, std::uint32_t month, std::uint32_t day) {
  return days_from_civil(year, month, day) + kFixedDayOfUnixEpoch;
}
inline GregorianDate gregorian_from_fixed(std::int64_t day) { return civil_from_days(day - kFixedDayOfUnixEpoch); }

}  // namespace vorin
