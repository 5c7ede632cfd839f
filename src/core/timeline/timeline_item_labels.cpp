/*
 * Fills in one timeline item from a start and an optional end, writing each instant in stored
 * form, as era-year parts and as display text, so scenes, events and codex dates all get their
 * labels the same way.
 */
#include "core/timeline/timeline_item_labels.hpp"

#include "core/calendars/stored_when.hpp"

namespace vorin {

TimelineItem timeline_item_labels(const CalendarBundle& calendars, std::string id, std::string source,
                                  std::string title, const StoryInstant& start, const std::optional<StoryInstant>& end) {
  const Calendar& c = calendars.primary;
  TimelineItem item;
  item.id = std::move(id);
  item.source = std::move(source);
  item.title = std::move(title);
  item.when = format_stored_when(start);
  item.when_end = opt_format_stored_when(end);
  item.start = start;
  item.end = end;
  // Parts and year label are taken from the day alone, so a time of day has no effect on them.
  item.parts = calendar_era_year(c, start.day);
  if (end) item.end_parts = calendar_era_year(c, end->day);
  item.display = format_when(c, start);
  item.display_short = calendar_format_short(c, start);
  item.display_long = calendar_format_long(c, start);
  if (end) item.display_end = format_when(c, *end);
  item.year_label = calendar_format_date(c, start.day);
  // Without a second calendar both secondary texts stay empty.
  if (calendars.secondary) {
    item.secondary = format_when(*calendars.secondary, start);
    if (end) item.secondary_end = format_when(*calendars.secondary, *end);
  }
  return item;
}

}  // namespace vorin
