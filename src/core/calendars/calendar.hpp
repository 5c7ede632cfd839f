/*
 * Turns day numbers into text and date parts, and dates back into day numbers, for one resolved
 * calendar. A CalendarConfig passes through read_calendar_config, which gives a Calendar or an
 * error, and the other calendar functions take that Calendar by const reference, so no state is
 * held between calls. Days travel as signed 64-bit numbers on one scale for all calendars, which
 * lets the same day be shown in a primary and a secondary calendar.
 */
#pragma once
// A calendar setting resolved for use, and the operations through which the
// rest of the program reads and writes dates for the writer: Gregorian,
// the world calendars, the relative day count and custom calendars.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/calendars/calendar_config.hpp"
#include "core/calendars/calendar_kinds.hpp"
#include "core/calendars/calendar_tables.hpp"
#include "core/calendars/custom_calendar.hpp"
#include "core/calendars/era_entry.hpp"
#include "core/calendars/story_instant.hpp"
#include "core/calendars/timeline_mark.hpp"

namespace vorin {

// The display code tests `custom` before it looks at the world calendars, so `custom` must stay
// empty unless `system` is custom; otherwise the custom format wins.
struct Calendar {
  CalendarSystem system = CalendarSystem::gregorian;
  // A label is day - relative_epoch + 1: with 100 here, day 100 shows as 1 and day 99 as 0.
  std::int64_t relative_epoch = 1;                // the relative calendar's Day 1
  std::optional<CheckedCustomCalendar> custom;    // with the system custom
  LabelLang lang = LabelLang::english;
};

struct CalendarDate {
  std::int64_t year = 0;
  std::uint32_t month = 1;
  std::uint32_t day = 1;
  bool operator==(const CalendarDate&) const = default;
};

// Callers must handle failure: timeline_calendars_info turns it into a warning and keeps a
// Gregorian primary.
Result<Calendar> read_calendar_config(const CalendarConfig& config, LabelLang lang);
std::uint32_t calendar_hours_per_day(const Calendar& calendar);

std::string format_when(const Calendar& calendar, const StoryInstant& instant);
std::string calendar_format_long(const Calendar& calendar, const StoryInstant& instant);
std::string calendar_format_short(const Calendar& calendar, const StoryInstant& instant);
std::string calendar_format_by_precision(const Calendar& calendar, std::int64_t day, DatePrecision precision);
std::string calendar_format_date(const Calendar& calendar, std::int64_t day);
// Empty for the relative calendar, which only counts days; a custom calendar answers through
// custom_weekday.
std::optional<std::string> calendar_weekday(const Calendar& calendar, std::int64_t day);
CalendarDate calendar_date_from_fixed(const Calendar& calendar, std::int64_t day);
std::optional<DateParts> calendar_era_year(const Calendar& calendar, std::int64_t day);
std::optional<std::int64_t> calendar_year_start(const Calendar& calendar, std::int64_t year);
Result<std::int64_t> calendar_parse_date(const Calendar& calendar, const EraEntry* era, std::int64_t year,
                                         std::int64_t month, std::int64_t day);
Result<std::int64_t> calendar_parse_parts(const Calendar& calendar, const std::optional<std::string>& era,
                                          std::int64_t year, std::int64_t month, std::int64_t day);
std::vector<std::vector<std::string>> calendar_month_vocabulary(const Calendar& calendar);
std::vector<EraEntry> calendar_era_names(const Calendar& calendar);
std::vector<std::string> calendar_month_name_list(const Calendar& calendar);
std::vector<std::string> calendar_era_picker_names(const Calendar& calendar);
// The day only selects the year whose months are marked. The relative calendar gives no marks.
std::vector<TimelineMark> calendar_month_marks(const Calendar& calendar, std::int64_t day);
std::vector<TimelineMark> calendar_year_marks(const Calendar& calendar, std::int64_t first, std::int64_t last,
                                         std::uint32_t limit);
double calendar_mean_year(const Calendar& calendar);
std::int64_t calendar_age_years(const Calendar& calendar, std::int64_t from, std::int64_t to);

// "HH:MM" of a minute of the day.
std::string format_clock(std::uint32_t minute);

}  // namespace vorin
