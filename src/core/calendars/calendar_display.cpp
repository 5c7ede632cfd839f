// How a calendar shows a day: year labels, dates by precision, weekdays and
// the displays built from them.

#include <cstdio>

#include "core/calendars/calendar.hpp"
#include "core/calendars/gregorian_days.hpp"
#include "platform/calendar/world_calendar.hpp"

namespace vorin {
namespace {

// The + 1 makes the epoch itself day 1: with epoch 100, day 102 gives 3, day 99 gives 0 and day 98
// gives -1.
std::string relative_label(const Calendar& c, std::int64_t day) {
  return std::string(day_word(c.lang)) + " " + std::to_string(day - c.relative_epoch + 1);
}

// A leap month in the Chinese and Dangi calendars repeats the number of the month before it, so
// "+" tells the two apart: 4, then 4+. The default case serves the Japanese and Buddhist
// calendars, whose months are the Gregorian ones.
std::string world_month_label(const Calendar& c, const WorldDate& d) {
  switch (c.system) {
    case CalendarSystem::hijri_umm_al_qura:
    case CalendarSystem::hijri_tabular: return std::string(hijri_month_label(d.month));
    case CalendarSystem::persian: return std::string(persian_month_label(d.month));
    case CalendarSystem::hebrew: return std::string(hebrew_month_label(d.month));
    case CalendarSystem::chinese:
    case CalendarSystem::dangi:
      return std::string(month_word(c.lang)) + " " + std::to_string(d.month) + (d.leap_month ? "+" : "");
    default: return std::string(gregorian_short_month_name(d.month, c.lang));
  }
}

std::string world_year_label(const Calendar& c, const WorldDate& d) {
  // Years in a cycle repeat, so the related year comes first to make the label unique: related
  // year 2024 with era_year 41 gives "2024 " and the name of cycle year 41.
  if (is_cycle_calendar(c.system)) return std::to_string(d.related_year) + " " + cycle_year_name(d.era_year);
  if (c.system == CalendarSystem::japanese) {
    // Days outside the named Japanese eras carry the codes "ce" or "bce" and are labelled like
    // Gregorian years. Named eras put the era before the year, while the remaining calendars put
    // it after.
    if (d.era_code == "ce" || d.era_code == "bce") return gregorian_year_label(d.extended_year, c.lang);
    return era_code_label(d.era_code) + " " + std::to_string(d.era_year);
  }
  return std::to_string(d.era_year) + " " + era_code_label(d.era_code);
}

// Empty when the platform gives no date for the day; the year and precision formats then return an
// empty string.
std::optional<WorldDate> world_date(const Calendar& c, std::int64_t day) {
  return world_date_of_fixed(cldr_calendar_id(c.system), day);
}

// Both conditions are needed: a minute stored on an instant of day precision is not shown, and an
// hour precision without a minute has nothing to show.
bool has_clock(const StoryInstant& instant) {
  return instant.minute &&
         (instant.precision == DatePrecision::hour || instant.precision == DatePrecision::minute);
}

// Relies on DatePrecision being declared from coarse to fine. A value inserted out of order would
// change which dates get a weekday or a short form.
bool is_day_or_finer(DatePrecision p) { return p >= DatePrecision::day; }

}  // namespace

// Minute 545 gives "09:05". Hours are not wrapped at 24, so a custom calendar with longer days can
// show minute 1530 as "25:30". The buffer holds even the largest 32-bit minute.
std::string format_clock(std::uint32_t minute) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02u:%02u", minute / 60, minute % 60);
  return buf;
}

// Shows only the year, except in the relative calendar, which has no years and shows its day
// count.
std::string calendar_format_date(const Calendar& c, std::int64_t day) {
  if (c.system == CalendarSystem::relative) return relative_label(c, day);
  if (c.custom) return custom_format_date(*c.custom, day, DatePrecision::year);
  if (is_world_calendar(c.system)) {
    if (auto d = world_date(c, day)) return world_year_label(c, *d);
    return "";
  }
  return gregorian_year_label(gregorian_from_fixed(day).year, c.lang);
}

// The relative calendar ignores the precision. Relative and custom calendars must be handled
// first, since the code below knows only world and Gregorian dates.
std::string calendar_format_by_precision(const Calendar& c, std::int64_t day, DatePrecision precision) {
  if (c.system == CalendarSystem::relative) return relative_label(c, day);
  if (c.custom) return custom_format_date(*c.custom, day, precision);
  std::string year;
  std::string month;
  std::uint32_t day_of_month = 1;
  if (is_world_calendar(c.system)) {
    auto d = world_date(c, day);
    if (!d) return "";
    year = world_year_label(c, *d);
    month = world_month_label(c, *d);
    day_of_month = d->day;
  } else {
    const GregorianDate g = gregorian_from_fixed(day);
    year = gregorian_year_label(g.year, c.lang);
    month = std::string(gregorian_short_month_name(g.month, c.lang));
    day_of_month = g.day;
  }
  // Era precision shows the year too, and format_when marks it as approximate. The default case
  // covers day, hour and minute; the clock is added by the callers.
  switch (precision) {
    case DatePrecision::era:
    case DatePrecision::year: return year;
    case DatePrecision::month: return month + " " + year;
    default: return std::to_string(day_of_month) + " " + month + " " + year;
  }
}

// An approximate instant at minute 545 reads "c. ", the date, then ", 09:05". Era precision gets
// the "c. " even when `circa` is false.
std::string format_when(const Calendar& c, const StoryInstant& instant) {
  std::string text = calendar_format_by_precision(c, instant.day, instant.precision);
  if (has_clock(instant)) text += ", " + format_clock(*instant.minute);
  if (instant.circa || instant.precision == DatePrecision::era) text = "c. " + text;
  return text;
}

std::optional<std::string> calendar_weekday(const Calendar& c, std::int64_t day) {
  if (c.system == CalendarSystem::relative) return std::nullopt;
  if (c.custom) return custom_weekday(*c.custom, day);
  // Limits the day to the range of the world calendars before the weekday is taken, so a day
  // beyond it gets the weekday of the limit.
  if (is_world_calendar(c.system)) day = clamp_to_world_days(day);
  // floor_mod keeps the index within 0 to 6 for days before day 1: day 0 gives 6, where the plain
  // remainder would be -1 and turn into a huge unsigned number.
  return std::string(gregorian_weekday_name(static_cast<std::uint32_t>(floor_mod(day - 1, 7)), c.lang));
}

std::string calendar_format_long(const Calendar& c, const StoryInstant& instant) {
  std::string text = format_when(c, instant);
  // A month or year has no single weekday, so only dates exact to the day get one. The weekday
  // goes before the "c. " that format_when may have added.
  if (is_day_or_finer(instant.precision))
    if (auto weekday = calendar_weekday(c, instant.day)) text = *weekday + ", " + text;
  return text;
}

// Leaves out the year for dates exact to the day. Coarser dates would lose their meaning without
// it, and the relative calendar has none to drop, so both use format_when.
std::string calendar_format_short(const Calendar& c, const StoryInstant& instant) {
  if (!is_day_or_finer(instant.precision) || c.system == CalendarSystem::relative) return format_when(c, instant);
  std::string text;
  if (c.custom) {
    text = custom_format_day_month(*c.custom, instant.day);
  } else if (is_world_calendar(c.system)) {
    if (auto d = world_date(c, instant.day)) text = std::to_string(d->day) + " " + world_month_label(c, *d);
  } else {
    const GregorianDate g = gregorian_from_fixed(instant.day);
    text = std::to_string(g.day) + " " + std::string(gregorian_short_month_name(g.month, c.lang));
  }
  if (has_clock(instant)) text += ", " + format_clock(*instant.minute);
  // Era precision needs no test here, as it has already returned through format_when.
  if (instant.circa) text = "c. " + text;
  return text;
}

std::vector<TimelineMark> calendar_month_marks(const Calendar& c, std::int64_t day) {
  std::vector<TimelineMark> marks;
  if (c.system == CalendarSystem::relative) return marks;
  if (c.custom) {
    return custom_months_of_year(*c.custom, day);
  }
  if (is_world_calendar(c.system)) {
    for (const WorldMonthStart& m : world_months_of_year(cldr_calendar_id(c.system), day)) {
      // Only the month and its leap flag are filled in, because world_month_label reads nothing
      // else. If that function comes to use another field, it must be set here as well.
      WorldDate d;
      d.month = m.month;
      d.leap_month = m.leap_month;
      marks.push_back({m.day, world_month_label(c, d)});
    }
    return marks;
  }
  // The marks cover the whole Gregorian year around the day, January to December, wherever in the
  // year the day falls.
  const std::int64_t year = gregorian_from_fixed(day).year;
  for (std::uint32_t m = 1; m <= 12; ++m)
    marks.push_back({fixed_from_gregorian(year, m, 1), std::string(gregorian_short_month_name(m, c.lang))});
  return marks;
}

}  // namespace vorin
