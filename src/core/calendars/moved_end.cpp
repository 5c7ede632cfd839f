/*
 * Shifts an end by the distance its start moved: in whole days or, when the end has a time, in
 * minutes counted across all days so that midnight carries over. An overflow on the way gives
 * nothing instead of a wrapped date.
 */
#include "core/calendars/moved_end.hpp"

#include "core/calendars/gregorian_days.hpp"

namespace vorin {

std::optional<StoryInstant> move_end_with_start(const StoryInstant& end, const StoryInstant& old_start,
                                                const StoryInstant& new_start, std::uint32_t hours_per_day) {
  std::int64_t day_shift = 0;
  if (__builtin_sub_overflow(new_start.day, old_start.day, &day_shift)) return std::nullopt;
  StoryInstant moved = end;
  if (!end.minute) {
    if (__builtin_add_overflow(end.day, day_shift, &moved.day)) return std::nullopt;
  } else {
    const std::int64_t per_day = static_cast<std::int64_t>(hours_per_day == 0 ? 1 : hours_per_day) * 60;
    std::int64_t minute_shift = 0;
    if (old_start.minute && new_start.minute)
      minute_shift = static_cast<std::int64_t>(*new_start.minute) - static_cast<std::int64_t>(*old_start.minute);
    std::int64_t total = 0;
    std::int64_t shift = 0;
    if (__builtin_mul_overflow(end.day, per_day, &total) ||
        __builtin_add_overflow(total, static_cast<std::int64_t>(*end.minute), &total) ||
        __builtin_mul_overflow(day_shift, per_day, &shift) || __builtin_add_overflow(shift, minute_shift, &shift) ||
        __builtin_add_overflow(total, shift, &total))
      return std::nullopt;
    // An end on day 10 at 23:00 whose start moves by 1 day and 150 minutes in a 24-hour calendar
    // totals 17,370 minutes, which is day 12 at 01:30.
    moved.day = floor_div(total, per_day);
    moved.minute = static_cast<std::uint32_t>(floor_mod(total, per_day));
    // Stored text of hour precision drops the minutes, so an end that lands off the full hour
    // becomes precise to the minute.
    if (moved.precision == DatePrecision::hour && *moved.minute % 60 != 0) moved.precision = DatePrecision::minute;
  }
  if (!is_story_day_in_range(moved.day)) return std::nullopt;
  return moved;
}

}  // namespace vorin
