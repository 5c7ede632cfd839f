#pragma once
// Our layer over the platform's Unicode calendar systems: the date of a fixed
// day and the fixed day of a date, for the CLDR calendars japanese,
// islamic-umalqura, islamic-civil, chinese, dangi, hebrew, buddhist and
// persian. Fixed days count from 0001-01-01 (day 1) of the proleptic
// Gregorian calendar; days are held to the range the platform covers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorin {

inline constexpr std::int64_t kWorldFirstDay = -365'242'499;
inline constexpr std::int64_t kWorldLastDay = 365'242'134;

std::int64_t clamp_to_world_days(std::int64_t day);

struct WorldDate {
  std::string era_code;        // "reiwa", "ah", "ce", ...; empty for the Chinese and Korean cycles
  std::int64_t era_year = 0;   // year of the era; the cyclic year (1 to 60) in a cycle
  std::int64_t extended_year = 0;
  std::int64_t related_year = 0;  // the related Gregorian year of a cycle; the extended year otherwise
  std::uint32_t month = 1;     // ICU month + 1 (Hebrew: 1 to 13 with 6 = Adar I)
  bool leap_month = false;
  std::uint32_t day = 1;
};

// The date of a fixed day (clamped first). Nothing only when the platform fails.
std::optional<WorldDate> world_date_of_fixed(std::string_view cldr_id, std::int64_t day);

// The fixed day of a date: with an era code the year is of that era, without
// one it is the extended year (the related Gregorian year in a cycle). The
// month is as world_date_of_fixed reports it; leap months of a cycle cannot
// be built. Nothing when the platform refuses the fields or the day lies
// outside the range.
std::optional<std::int64_t> world_fixed_of_date(std::string_view cldr_id, const std::optional<std::string>& era_code,
                                                std::int64_t year, std::uint32_t month, std::uint32_t day);

struct WorldMonthStart {
  std::int64_t day = 0;  // first fixed day of the month
  std::uint32_t month = 1;
  bool leap_month = false;
};

// The months of the year that contains the day, in order.
std::vector<WorldMonthStart> world_months_of_year(std::string_view cldr_id, std::int64_t day);

}  // namespace vorin
