/*
 * Carries a custom calendar from its raw settings to usable dates. Validation turns the settings
 * into a checked form, and the other functions take only that form and rely on its rules without
 * testing them again. Fixed days are the common currency: one group of functions turns a day into
 * year, month and day, another goes back, and the rest build labels, marks and name lists on top.
 */
#pragma once
// A writer's own calendar, checked, and its arithmetic between fixed days
// and custom dates (year 1, month 1, day 1 falls on the epoch day).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "core/calendars/calendar_config.hpp"
#include "core/calendars/era_entry.hpp"
#include "core/calendars/story_instant.hpp"
#include "core/calendars/timeline_mark.hpp"

namespace vorin {

// A year is leap when its number divides evenly by every_n_years; the extra days then lengthen a
// single month.
struct CheckedLeapRule {
  std::int64_t every_n_years = 1;
  // Zero-based position in months, unlike the 1-based month numbers in dates.
  std::int64_t month_index = 0;
  std::int64_t extra_days = 0;
};

struct CheckedMonth {
  std::string name;  // trimmed
  std::int64_t days = 0;
};

struct CheckedCustomCalendar {
  std::optional<CheckedLeapRule> leap;
  std::vector<CheckedMonth> months;
  // custom_date_to_fixed depends on this order to find the latest era.
  std::vector<CustomEra> eras;  // non-blank names, sorted by start year (stable)
  std::vector<std::string> weekdays;
  std::int64_t epoch_day = 1;
  // Days in an ordinary year, without leap days. It must equal the sum of the months' days, or
  // year starts and month lengths drift apart.
  std::int64_t year_length = 0;
  std::uint32_t hours_per_day = 24;
};

// Year is the calendar's own count, which may be zero or negative, not the year of an era.
struct CustomDate {
  std::int64_t year = 1;
  std::uint32_t month = 1;
  std::uint32_t day = 1;
  bool operator==(const CustomDate&) const = default;
};

// The pointer refers into the calendar's era list, so it must not outlive that calendar.
struct CustomEraYear {
  const CustomEra* era = nullptr;
  std::int64_t year = 0;
};

Result<CheckedCustomCalendar> validate_custom_calendar(const CustomCalendar& calendar);

std::int64_t custom_calendar_day_number(const CheckedCustomCalendar& c, std::int64_t year);
std::vector<std::int64_t> custom_calendar_month_lengths(const CheckedCustomCalendar& c, std::int64_t year);
std::int64_t custom_year_estimate(const CheckedCustomCalendar& c, std::int64_t day);
CustomDate custom_date_from_fixed(const CheckedCustomCalendar& c, std::int64_t day);
Result<std::int64_t> custom_date_to_fixed(const CheckedCustomCalendar& c, const EraEntry* era, std::int64_t year,
                                          std::int64_t month, std::int64_t day);
std::optional<CustomEraYear> custom_era_for_year(const CheckedCustomCalendar& c, std::int64_t year);
// (era name trimmed or none, year of the era or calendar year, month, day)
struct CustomEraDate {
  // Empty when no era covers the year; the year below is then the plain calendar year.
  std::optional<std::string> era;
  std::int64_t year = 0;
  std::uint32_t month = 1;
  std::uint32_t day = 1;
};
CustomEraDate custom_era_of_day(const CheckedCustomCalendar& c, std::int64_t day);
std::string custom_year_label(const CheckedCustomCalendar& c, std::int64_t year);
std::string custom_format_date(const CheckedCustomCalendar& c, std::int64_t day, DatePrecision precision);
std::string custom_format_day_month(const CheckedCustomCalendar& c, std::int64_t day);
std::optional<std::string> custom_weekday(const CheckedCustomCalendar& c, std::int64_t day);
std::vector<TimelineMark> custom_months_of_year(const CheckedCustomCalendar& c, std::int64_t day);
std::vector<std::vector<std::string>> custom_month_names(const CheckedCustomCalendar& c);
std::vector<std::string> custom_name_list(const CheckedCustomCalendar& c);
std::vector<EraEntry> custom_era_names(const CheckedCustomCalendar& c);
std::vector<std::string> custom_era_picker_names(const CheckedCustomCalendar& c);
double custom_mean_year(const CheckedCustomCalendar& c);

}  // namespace vorin
