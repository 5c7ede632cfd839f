/*
 * Checks a custom calendar and copies it into a checked form with trimmed month and weekday names,
 * a summed year length and sorted eras. The first broken rule ends the check with its message, so
 * the caller gets a complete result or an error. A blank month name is an error, while blank eras
 * and weekdays are left out.
 */
#include <algorithm>

#include "core/calendars/custom_calendar.hpp"
#include "core/calendars/stored_when.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {

Result<CheckedCustomCalendar> validate_custom_calendar(const CustomCalendar& calendar) {
  CheckedCustomCalendar c;
  if (calendar.months.empty() || calendar.months.size() > 40)
    return AppError::invalid("a custom calendar needs 1 to 40 months");
  for (const CustomMonth& month : calendar.months) {
    const std::string name(trim_white_space(month.name));
    if (name.empty()) return AppError::invalid("a month needs a name");
    if (month.days < 1 || month.days > 400) return AppError::invalid("a month has 1 to 400 days");
    c.months.push_back({name, month.days});
    // Sums the ordinary year only; leap days stay in the leap rule. With 40 months of 400 days the
    // sum reaches at most 16,000.
    c.year_length += month.days;
  }
  if (calendar.leap) {
    const LeapRule& leap = *calendar.leap;
    if (leap.every_n_years < 1 || leap.every_n_years > 10'000)
      return AppError::invalid("a leap rule repeats every 1 to 10,000 years");
    // The index counts from 0, so with 12 months the last one accepted is 11.
    if (leap.month_index >= calendar.months.size()) return AppError::invalid("the leap month is not in the calendar");
    if (leap.extra_days < 1 || leap.extra_days > 400) return AppError::invalid("a leap adds 1 to 400 days");
    c.leap = CheckedLeapRule{leap.every_n_years, leap.month_index, leap.extra_days};
  }
  if (calendar.hours_per_day < 1 || calendar.hours_per_day > 99) return AppError::invalid("a day has 1 to 99 hours");
  c.hours_per_day = calendar.hours_per_day;
  c.epoch_day = TRY(parse_stored_when(calendar.epoch)).day;
  for (const CustomEra& era : calendar.eras) {
    if (trim_white_space(era.name).empty()) continue;
    if (!is_story_day_in_range(era.start_year)) return AppError::invalid("an era starts too far away");
    c.eras.push_back(era);
  }
  // Eras with the same start year keep the order they were given in.
  std::stable_sort(c.eras.begin(), c.eras.end(),
                   [](const CustomEra& a, const CustomEra& b) { return a.start_year < b.start_year; });
  for (const std::string& weekday : calendar.weekdays) {
    const std::string name(trim_white_space(weekday));
    if (!name.empty()) c.weekdays.push_back(name);
  }
  return c;
}

}  // namespace vorin
