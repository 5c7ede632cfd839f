/*
 * Converts between fixed days and calendar dates by way of ICU. Every conversion opens a calendar
 * of its own, set to GMT, so calls share no state and a day is exactly 86,400,000 milliseconds. A
 * fixed day becomes milliseconds since 1970, and the calendar's fields are read back as a
 * WorldDate. The other way sets the fields, asks for the time, and then converts the result back
 * to confirm it. Listing the months of a year steps a calendar from the year's first day until the
 * year changes.
 */
#include "platform/calendar/world_calendar.hpp"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vorin {
namespace {

// The fixed day of 1970-01-01, where ICU's time zero lies.
constexpr std::int64_t kUnixEpochFixed = 719'163;
constexpr double kDayMillis = 86'400'000.0;

bool is_cycle(std::string_view id) { return id == "chinese" || id == "dangi"; }
bool is_hebrew(std::string_view id) { return id == "hebrew"; }
// What is added to a related Gregorian year to get the platform's extended year: 2024 is 4661 for
// chinese and 4357 for dangi.
std::int64_t cycle_offset(std::string_view id) { return id == "chinese" ? 2637 : 2333; }

std::unique_ptr<icu::Calendar> make_calendar(std::string_view id) {
  UErrorCode status = U_ZERO_ERROR;
  const std::string locale = "en@calendar=" + std::string(id);
  std::unique_ptr<icu::Calendar> cal(
      icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale(locale.c_str()), status));
  if (U_FAILURE(status) || !cal) return nullptr;
  // ICU's Gregorian calendar turns Julian before October 1582. Moving the change to the earliest
  // date makes it Gregorian throughout, as the fixed days are counted.
  if (id == "japanese" || id == "buddhist") {
    if (auto* gregorian = dynamic_cast<icu::GregorianCalendar*>(cal.get())) {
      gregorian->setGregorianChange(U_DATE_MIN, status);
      if (U_FAILURE(status)) return nullptr;
    }
  }
  // Strict mode makes ICU report fields that are out of range instead of rolling them over into
  // the next month or year.
  cal->setLenient(false);
  return cal;
}

double millis_of_day(std::int64_t day) { return static_cast<double>(day - kUnixEpochFixed) * kDayMillis; }

// Rounds down, not towards zero: -1 millisecond is still the day before the epoch, 719,162, where
// a plain cast would give 719,163.
std::int64_t day_of_millis(double millis) {
  return static_cast<std::int64_t>(std::floor(millis / kDayMillis)) + kUnixEpochFixed;
}

std::string era_code_of(std::string_view id, std::int32_t era, std::int64_t extended_year) {
  if (id == "japanese") {
    static constexpr const char* kModern[] = {"meiji", "taisho", "showa", "heisei", "reiwa"};
    // These are the platform's numbers for the five modern eras. An older Japanese era falls
    // through and is reported as a plain "ce" or "bce" year.
    if (era >= 232 && era <= 236) return kModern[era - 232];
    return extended_year > 0 ? "ce" : "bce";
  }
  if (id == "islamic-umalqura" || id == "islamic-civil") return "ah";
  if (id == "hebrew") return "am";
  if (id == "buddhist") return "be";
  if (id == "persian") return "ap";
  return "";
}

std::optional<std::int32_t> japanese_era_index(std::string_view code) {
  static constexpr std::string_view kModern[] = {"meiji", "taisho", "showa", "heisei", "reiwa"};
  for (std::int32_t i = 0; i < 5; ++i)
    if (kModern[i] == code) return 232 + i;
  return std::nullopt;
}

// ICU calls do nothing once status holds a failure, so the single check after the six reads covers
// them all.
std::optional<WorldDate> read_fields(icu::Calendar& cal, std::string_view id) {
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t era = cal.get(UCAL_ERA, status);
  const std::int32_t year = cal.get(UCAL_YEAR, status);
  const std::int32_t extended = cal.get(UCAL_EXTENDED_YEAR, status);
  const std::int32_t month = cal.get(UCAL_MONTH, status);
  const std::int32_t leap = cal.get(UCAL_IS_LEAP_MONTH, status);
  const std::int32_t day = cal.get(UCAL_DATE, status);
  if (U_FAILURE(status)) return std::nullopt;
  WorldDate d;
  // The platform counts a Buddhist date's extended year in Gregorian years;
  // the writer counts in years of the Buddhist era.
  d.extended_year = id == "buddhist" ? year : extended;
  // The extended year of a cycle is a running count, so the offset is taken off again to give the
  // Gregorian year.
  d.related_year = is_cycle(id) ? extended - cycle_offset(id) : d.extended_year;
  d.era_code = era_code_of(id, era, extended);
  d.era_year = year;
  if (d.era_code == "ce") d.era_year = extended;
  // Extended years have a year 0, which is 1 bce; extended year -4 is 5 bce.
  if (d.era_code == "bce") d.era_year = 1 - static_cast<std::int64_t>(extended);
  d.month = static_cast<std::uint32_t>(month + 1);
  // In the Hebrew calendar the extra month has a number of its own, so the flag stays false there.
  d.leap_month = !is_hebrew(id) && leap != 0;
  d.day = static_cast<std::uint32_t>(day);
  return d;
}

}  // namespace

std::int64_t clamp_to_world_days(std::int64_t day) { return std::clamp(day, kWorldFirstDay, kWorldLastDay); }

std::optional<WorldDate> world_date_of_fixed(std::string_view cldr_id, std::int64_t day) {
  auto cal = make_calendar(cldr_id);
  if (!cal) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  cal->setTime(millis_of_day(clamp_to_world_days(day)), status);
  if (U_FAILURE(status)) return std::nullopt;
  return read_fields(*cal, cldr_id);
}

// Settles first whether the year is given to the platform as an era with its year or as an
// extended year, then sets the fields and checks the outcome.
std::optional<std::int64_t> world_fixed_of_date(std::string_view cldr_id, const std::optional<std::string>& era_code,
                                                std::int64_t year, std::uint32_t month, std::uint32_t day) {
  if (month < 1 || month > 13 || day < 1 || day > 255) return std::nullopt;
  // Only a Hebrew month can be numbered 13; the leap month of a cycle repeats a number instead.
  if (month == 13 && !is_hebrew(cldr_id)) return std::nullopt;
  auto cal = make_calendar(cldr_id);
  if (!cal) return std::nullopt;
  std::int64_t extended = year;
  std::optional<std::int32_t> era_index;
  if (era_code) {
    if (cldr_id == "japanese") {
      if (*era_code == "ce") extended = year;
      else if (*era_code == "bce") extended = 1 - year;
      else if (auto index = japanese_era_index(*era_code)) era_index = *index;
      else return std::nullopt;
    } else if (*era_code != era_code_of(cldr_id, 0, 1) || era_code->empty()) {
      // The calendars other than japanese have one era, and its code must match exactly. A cycle's
      // own code is empty, so an empty code is refused separately.
      return std::nullopt;
    }
  } else if (is_cycle(cldr_id)) {
    extended = year + cycle_offset(cldr_id);
  }
  // ICU fields are 32 bits wide, so the range is checked before the casts below.
  if (extended < INT32_MIN || extended > INT32_MAX) return std::nullopt;
  // A new calendar holds the current time. Without clearing, its remaining fields and time of day
  // would mix with the date being set.
  cal->clear();
  // The caller's year is of the Buddhist era, so it goes in as era and year, not as an extended
  // year.
  if (cldr_id == "buddhist") era_index = 0;
  if (era_index) {
    cal->set(UCAL_ERA, *era_index);
    cal->set(UCAL_YEAR, static_cast<std::int32_t>(year));
  } else {
    cal->set(UCAL_EXTENDED_YEAR, static_cast<std::int32_t>(extended));
  }
  cal->set(UCAL_MONTH, static_cast<std::int32_t>(month - 1));
  if (is_cycle(cldr_id)) cal->set(UCAL_IS_LEAP_MONTH, 0);
  cal->set(UCAL_DATE, static_cast<std::int32_t>(day));
  UErrorCode status = U_ZERO_ERROR;
  const double millis = cal->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  const std::int64_t fixed = day_of_millis(millis);
  if (fixed < kWorldFirstDay || fixed > kWorldLastDay) return std::nullopt;
  // The platform builds some dates it should refuse (1 Muharram 2,000,000):
  // the date read back must be the one asked for.
  auto back = world_date_of_fixed(cldr_id, fixed);
  // A leap month of a cycle has the same number as the month before it, so the flag has to be
  // checked besides the number.
  if (!back || back->day != day || back->month != month || back->leap_month) return std::nullopt;
  return fixed;
}

// Finds the extended year of the day, goes to the first day of its first month and adds a month at
// a time. A platform failure ends the list early or leaves it empty.
std::vector<WorldMonthStart> world_months_of_year(std::string_view cldr_id, std::int64_t day) {
  std::vector<WorldMonthStart> months;
  auto cal = make_calendar(cldr_id);
  if (!cal) return months;
  cal->setLenient(true);
  UErrorCode status = U_ZERO_ERROR;
  cal->setTime(millis_of_day(clamp_to_world_days(day)), status);
  const std::int32_t extended = cal->get(UCAL_EXTENDED_YEAR, status);
  cal->clear();
  cal->set(UCAL_EXTENDED_YEAR, extended);
  cal->set(UCAL_MONTH, 0);
  if (is_cycle(cldr_id)) cal->set(UCAL_IS_LEAP_MONTH, 0);
  cal->set(UCAL_DATE, 1);
  double millis = cal->getTime(status);
  if (U_FAILURE(status)) return months;
  // A year has at most thirteen months, and the fourteenth pass sees the next year and stops. The
  // bound also ends the loop should the year never change.
  for (int guard = 0; guard < 14; ++guard) {
    cal->setTime(millis, status);
    if (U_FAILURE(status) || cal->get(UCAL_EXTENDED_YEAR, status) != extended) break;
    const std::int64_t first = day_of_millis(millis);
    if (first < kWorldFirstDay || first > kWorldLastDay) break;
    // In a Hebrew common year the numbers go from 5 to 7, as month 6 exists only in leap years.
    months.push_back({first, static_cast<std::uint32_t>(cal->get(UCAL_MONTH, status) + 1),
                      !is_hebrew(cldr_id) && cal->get(UCAL_IS_LEAP_MONTH, status) != 0});
    cal->add(UCAL_MONTH, 1, status);
    if (U_FAILURE(status)) break;
    millis = cal->getTime(status);
  }
  return months;
}

}  // namespace vorin
