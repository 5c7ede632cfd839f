/*
 * Keeps the range and order rules of story instants on the shared day count, without any calendar.
 */
#include "core/calendars/story_instant.hpp"

namespace vorin {

bool is_story_day_in_range(std::int64_t day) { return day >= kMinStoryDay && day <= kMaxStoryDay; }

Result<StoryInstant> check_fixed_day_range(std::int64_t day, std::optional<std::uint32_t> minute,
                                           DatePrecision precision, bool circa) {
  if (!is_story_day_in_range(day)) return AppError::invalid("that date is too far away");
  return StoryInstant{day, minute, precision, circa};
}

bool end_before_start(const StoryInstant& start, const StoryInstant& end) {
  if (end.day != start.day) return end.day < start.day;
  // An end without a minute counts as minute 0: on one day, start 600 and no end minute gives
  // true.
  if (!start.minute) return false;
  return end.minute.value_or(0) < *start.minute;
}

}  // namespace vorin
