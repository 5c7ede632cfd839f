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
  if (range) {
    snap.years = calendar_year_marks(calendar, range->first, range->second, 80);
    if (bundle.secondary)
      snap.second_years = calendar_year_marks(*bundle.secondary, range->first, range->second, 80);
  }
  std::set<std::int64_t> month_years;
  for (const TimelineItem& item : snap.items) {
    if (month_years.size() >= 40) break;
    if (item.start.precision < DatePrecision::month) continue;
    if (auto first = calendar_year_start(calendar, calendar_date_from_fixed(calendar, item.start.day).year))
      month_years.insert(*first);
  }
  for (std::int64_t first : month_years)
    for (TimelineMark& m : calendar_month_marks(calendar, first)) snap.months.push_back(std::move(m));
}

}  // namespace vorin
