/*
 * Converts between fixed days and dates of a custom calendar, and builds its labels from the
 * result. Everything rests on the formula for a year's first day: going from a day to a date first
 * estimates the year, corrects it against that formula, then walks the months. Going back adds up
 * the same month lengths, so both directions agree. Eras are a layer on top, translating between
 * the plain year count and the year shown. The calendar is only read, and nothing is cached.
 */
#include <cmath>
#include <limits>

#include "core/calendars/custom_calendar.hpp"
#include "core/calendars/gregorian_days.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// Floor_mod extends the rule to zero and negative years, so year 0 is leap in any calendar with a
// leap rule.
bool is_custom_leap_year(const CheckedCustomCalendar& c, std::int64_t year) {
  return c.leap && floor_mod(year, c.leap->every_n_years) == 0;
}

std::string trimmed(const std::string& s) { return std::string(trim_white_space(s)); }

}  // namespace

// First day of the year, in closed form. The floor division counts the leap years that have ended
// before it. With epoch 1, 360 days and 5 extra days every 4 years, year 4 starts at 1 + 3 * 360 =
// 1081 and year 5 at 1 + 4 * 360 + 5 = 1446. For year 0 the division gives -1, so its own leap
// days are counted too.
std::int64_t custom_calendar_day_number(const CheckedCustomCalendar& c, std::int64_t year) {
  std::int64_t start = c.epoch_day + (year - 1) * c.year_length;
  if (c.leap) start += c.leap->extra_days * floor_div(year - 1, c.leap->every_n_years);
  return start;
}

// The lengths for this particular year, leap days included. The leap month index must lie within
// months.
std::vector<std::int64_t> custom_calendar_month_lengths(const CheckedCustomCalendar& c, std::int64_t year) {
  std::vector<std::int64_t> lengths;
  lengths.reserve(c.months.size());
  for (const CheckedMonth& m : c.months) lengths.push_back(m.days);
  if (is_custom_leap_year(c, year)) lengths[static_cast<std::size_t>(c.leap->month_index)] += c.leap->extra_days;
  return lengths;
}

// Average over a whole leap cycle: 360 days with 5 extra every 4 years gives 361.25.
double custom_mean_year(const CheckedCustomCalendar& c) {
  double m = static_cast<double>(c.year_length);
  if (c.leap) m += static_cast<double>(c.leap->extra_days) / static_cast<double>(c.leap->every_n_years);
  return m;
}

// Despite the name the result is exact: the division gives a first guess, and the loops move it
// until the day lies between the starts of that year and the next. They need year starts that rise
// with the year. With epoch 1, 360 days and 5 extra every 4 years, day 1081 gives floor(1080 /
// 361.25) + 1 = 3, and since year 4 starts on 1081 the second loop moves on to 4.
std::int64_t custom_year_estimate(const CheckedCustomCalendar& c, std::int64_t day) {
  const double q = std::floor(static_cast<double>(day - c.epoch_day) / custom_mean_year(c));
  std::int64_t y = std::isnan(q) ? 1 : static_cast<std::int64_t>(q) + 1;
  while (custom_calendar_day_number(c, y) > day) --y;
  while (custom_calendar_day_number(c, y + 1) <= day) ++y;
  return y;
}

// Takes whole months off the days since the year began. For month lengths 30, 35, 30, a remainder
// of 70 becomes 40, then 5, which is month 3, day 6.
CustomDate custom_date_from_fixed(const CheckedCustomCalendar& c, std::int64_t day) {
  const std::int64_t y = custom_year_estimate(c, day);
  std::int64_t r = day - custom_calendar_day_number(c, y);
  const auto lengths = custom_calendar_month_lengths(c, y);
  std::uint32_t month = 1;
  for (std::size_t k = 0; k < lengths.size(); ++k) {
    month = static_cast<std::uint32_t>(k + 1);
    if (r < lengths[k]) break;
    // The last month is never subtracted, so the remainder always belongs to the month that is
    // returned.
    if (k + 1 < lengths.size()) r -= lengths[k];
  }
  return {y, month, static_cast<std::uint32_t>(r + 1)};
}

// Inverse of custom_date_from_fixed, with the year first translated from its era. Year and day are
// both checked, so an impossible date gives an error rather than running on into the next month.
Result<std::int64_t> custom_date_to_fixed(const CheckedCustomCalendar& c, const EraEntry* era, std::int64_t year,
                                          std::int64_t month, std::int64_t day) {
  std::int64_t y = 0;
  bool overflow = false;
  if (era && era->negative) {
    // A backward era counts its start year as 1: start 0 and year 45 give 0 - 45 + 1 = -44.
    overflow = __builtin_sub_overflow(era->start_year, year, &y) || __builtin_add_overflow(y, 1, &y);
  } else {
    std::int64_t start = 1;
    if (era) {
      start = era->start_year;
    } else {
      // Without an era, the year belongs to the forward era with the latest start, which the
      // sorted order leaves as the last assignment. With eras starting in 1 and 300, a bare year 5
      // means 5 + 300 - 1 = 304. If there is no forward era, the year is used unchanged.
      for (const CustomEra& e : c.eras)
        if (!e.negative) start = e.start_year;
    }
    overflow = __builtin_add_overflow(year, start, &y) || __builtin_sub_overflow(y, 1, &y);
  }
  // Must come before the lengths and the year start, whose arithmetic is not checked for overflow.
  if (overflow || y < kMinStoryDay || y > kMaxStoryDay) return AppError::invalid("that date is too far away");
  const auto lengths = custom_calendar_month_lengths(c, y);
  if (month < 1 || month > static_cast<std::int64_t>(lengths.size()) || day < 1 ||
      day > lengths[static_cast<std::size_t>(month - 1)])
    return AppError::invalid("that day is not in the calendar");
  std::int64_t fixed = custom_calendar_day_number(c, y);
  // Adds the months before the given one. If the year starts on 1081 and has lengths 30, 35, 30,
  // month 3 day 6 is 1081 + 65 + 6 - 1 = 1151.
  for (std::int64_t k = 0; k + 1 < month; ++k) fixed += lengths[static_cast<std::size_t>(k)];
  return fixed + day - 1;
}

// Forward eras win over backward ones. Among forward eras the latest one already begun is taken,
// the later entry on equal starts. Only if none has begun does the nearest backward era at or
// after the year apply, the first entry on equal starts. With eras starting in 1 and 300, year 304
// is year 5 of the second.
std::optional<CustomEraYear> custom_era_for_year(const CheckedCustomCalendar& c, std::int64_t year) {
  const CustomEra* best = nullptr;
  for (const CustomEra& e : c.eras)
    if (!e.negative && e.start_year <= year && (!best || e.start_year >= best->start_year)) best = &e;
  if (best) return CustomEraYear{best, year - best->start_year + 1};
  for (const CustomEra& e : c.eras)
    if (e.negative && e.start_year >= year && (!best || e.start_year < best->start_year)) best = &e;
  if (best) return CustomEraYear{best, best->start_year - year + 1};
  return std::nullopt;
}

// The name is trimmed as in custom_era_names, so calendar_parse_parts can match it again.
CustomEraDate custom_era_of_day(const CheckedCustomCalendar& c, std::int64_t day) {
  const CustomDate d = custom_date_from_fixed(c, day);
  if (auto era = custom_era_for_year(c, d.year)) return {trimmed(era->era->name), era->year, d.month, d.day};
  return {std::nullopt, d.year, d.month, d.day};
}

// Prefers the abbreviation and falls back to the full name when it is blank. A year outside every
// era is shown as the bare number.
std::string custom_year_label(const CheckedCustomCalendar& c, std::int64_t year) {
  if (auto era = custom_era_for_year(c, year)) {
    std::string mark = trimmed(era->era->abbr);
    if (mark.empty()) mark = trimmed(era->era->name);
    return std::to_string(era->year) + " " + mark;
  }
  return std::to_string(year);
}

std::string custom_format_date(const CheckedCustomCalendar& c, std::int64_t day, DatePrecision precision) {
  const CustomDate d = custom_date_from_fixed(c, day);
  const std::string year = custom_year_label(c, d.year);
  const std::string& month = c.months[d.month - 1].name;
  switch (precision) {
    // Era precision has no shorter form here and shows the year as well. Precisions not listed
    // fall to the full date.
    case DatePrecision::era:
    case DatePrecision::year: return year;
    case DatePrecision::month: return month + " " + year;
    default: return std::to_string(d.day) + " " + month + " " + year;
  }
}

std::string custom_format_day_month(const CheckedCustomCalendar& c, std::int64_t day) {
  const CustomDate d = custom_date_from_fixed(c, day);
  return std::to_string(d.day) + " " + c.months[d.month - 1].name;
}

// Weeks run on without a break across months and years, counted from the epoch day, which gets the
// first name. With seven names and epoch 1, day 0 gives floor_mod(-1, 7) = 6, the last name.
std::optional<std::string> custom_weekday(const CheckedCustomCalendar& c, std::int64_t day) {
  if (c.weekdays.empty()) return std::nullopt;
  const auto n = static_cast<std::int64_t>(c.weekdays.size());
  return c.weekdays[static_cast<std::size_t>(floor_mod(day - c.epoch_day, n))];
}

// Marks the first day of each month in the year that contains the given day, not only the months
// after it. Leap days shift the later marks: a year starting on 1081 with lengths 30, 35, 30 gives
// 1081, 1111 and 1146.
std::vector<TimelineMark> custom_months_of_year(const CheckedCustomCalendar& c, std::int64_t day) {
  const std::int64_t y = custom_year_estimate(c, day);
  std::int64_t first = custom_calendar_day_number(c, y);
  const auto lengths = custom_calendar_month_lengths(c, y);
  std::vector<TimelineMark> marks;
  for (std::size_t k = 0; k < lengths.size(); ++k) {
    marks.push_back({first, c.months[k].name});
    first += lengths[k];
  }
  return marks;
}

// One spelling per month, wrapped in a list so that it has the same shape as the Gregorian
// vocabulary with its several spellings.
std::vector<std::vector<std::string>> custom_month_names(const CheckedCustomCalendar& c) {
  std::vector<std::vector<std::string>> names;
  for (const CheckedMonth& m : c.months) names.push_back({m.name});
  return names;
}

std::vector<std::string> custom_name_list(const CheckedCustomCalendar& c) {
  std::vector<std::string> names;
  for (const CheckedMonth& m : c.months) names.push_back(m.name);
  return names;
}

// An abbreviation becomes an entry of its own with the same start and direction, so either
// spelling leads to the same year.
std::vector<EraEntry> custom_era_names(const CheckedCustomCalendar& c) {
  std::vector<EraEntry> entries;
  for (const CustomEra& e : c.eras) {
    entries.push_back({trimmed(e.name), e.start_year, e.negative});
    const std::string abbr = trimmed(e.abbr);
    if (!abbr.empty()) entries.push_back({abbr, e.start_year, e.negative});
  }
  return entries;
}

// Leaves the abbreviations out, so an era is not offered twice under two spellings.
std::vector<std::string> custom_era_picker_names(const CheckedCustomCalendar& c) {
  std::vector<std::string> names;
  for (const CustomEra& e : c.eras) names.push_back(trimmed(e.name));
  return names;
}

}  // namespace vorin
