/*
 * Finds the first and last day touched by the items and lives, lays year marks over that range in
 * one or both calendars, then adds month marks for a limited number of years. Items should already
 * be sorted, because the earliest in the list use up the month limit first.
 */
#include "core/timeline/timeline_rulers.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace vorin {

void mark_rulers(TimelineSnapshot& snap, const CalendarBundle& bundle) {
  const Calendar& calendar = bundle.primary;
  std::optional<std::pair<std::int64_t, std::int64_t>> range;
  auto cover = [&](std::int64_t day) {
    range = range ? std::make_pair(std::min(range->first, day), std::max(range->second, day))
                  : std::make_pair(day, day);
  };
  for (const TimelineItem& item : snap.items) {
    cover(item.start.day);
    cover(item.end ? item.end->day : item.start.day);
  }
  for (const Lifespan& life : snap.lives) {
    if (life.born) cover(life.born->day);
    if (life.died) cover(life.died->day);
  }
  // With no dated item or life there is no range, and the year rulers stay empty.
  if (range) {
    snap.years = calendar_year_marks(calendar, range->first, range->second, 80);
    if (bundle.secondary)
      snap.second_years = calendar_year_marks(*bundle.secondary, range->first, range->second, 80);
  }
  // Months for the years a month-precise thing starts in, and for the years it runs through
  // to its end: zoomed into a long span, its later years are named by their months too.
  constexpr std::size_t kMonthYears = 40;
  // Keyed by each year's first day, so years shared by several items are marked once and come out
  // in order.
  std::set<std::int64_t> month_years;
  for (const TimelineItem& item : snap.items) {
    if (month_years.size() >= kMonthYears) break;
    if (item.start.precision < DatePrecision::month) continue;
    const std::int64_t from = calendar_date_from_fixed(calendar, item.start.day).year;
    const std::int64_t to = item.end && item.end->day > item.start.day
                                ? std::max(from, calendar_date_from_fixed(calendar, item.end->day).year)
                                : from;
    // An item running from year 100 to 150, met first, gets months for 100 to 139 only.
    for (std::int64_t year = from; year <= to && month_years.size() < kMonthYears; ++year)
      if (auto first = calendar_year_start(calendar, year)) month_years.insert(*first);
  }
  for (std::int64_t first : month_years)
    for (TimelineMark& m : calendar_month_marks(calendar, first)) snap.months.push_back(std::move(m));
}

}  // namespace vorin
