/*
 * Converts between calendar dates and day counts with integer arithmetic alone, so no table or
 * loop is needed. Both directions use March-based years and 400-year eras; the leap and
 * month-length helpers work on ordinary years.
 */
#include "platform/time/civil_days.hpp"

namespace vorin {

// Years counted from March, so that the leap day ends a year, in eras of 400
// years (146097 days); 719468 is the day of 1970-01-01 counted from 0000-03-01.
std::int64_t days_from_civil(std::int64_t year, std::uint32_t month, std::uint32_t day) {
  const std::int64_t y = year - (month <= 2);
  // Division truncates towards zero, so negative years are shifted first: -1 belongs to era -1 as
  // its year 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<std::uint32_t>(y - era * 400);
  // Month lengths from March follow (153 * m + 2) / 5: January is m = 10, giving 306 days before
  // it. 1970-01-01 has y = 1969, era 4, yoe 369, doe 135080, and the result is 0.
  const std::uint32_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::uint32_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilDate civil_from_days(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<std::uint32_t>(z - era * 146097);
  // The corrections take out leap days before dividing by 365. The last one matters on an era's
  // final day: 146096 would otherwise give year 400 instead of 399.
  const std::uint32_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::uint32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::uint32_t mp = (5 * doy + 2) / 153;
  const std::uint32_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::uint32_t month = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year before, so the calendar year is one
  // higher.
  return {static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2), month, day};
}

bool is_leap_year(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

std::uint32_t days_in_month(std::int64_t year, std::uint32_t month) {
  switch (month) {
    case 2: return is_leap_year(year) ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
  }
}

}  // namespace vorin
