#pragma once
// The story instant: one value for every date of the story. A day on the
// fixed day count shared by all calendars, an optional minute of the day,
// how precisely the date is known and whether it is only approximate.

#include <cstdint>
#include <optional>
#include <string>

#include "base/json_form.hpp"
#include "base/result.hpp"

namespace vorin {

enum class DatePrecision : std::uint8_t { era, year, month, day, hour, minute };

constexpr auto json_form(JsonFormOf<DatePrecision>) {
  return json_enum<DatePrecision>("era", "year", "month", "day", "hour", "minute");
}

// The supported days: about ten million years either way.
inline constexpr std::int64_t kMinStoryDay = -3'650'000'000;
inline constexpr std::int64_t kMaxStoryDay = 3'650'000'000;

struct StoryInstant {
  std::int64_t day = 1;
  std::optional<std::uint32_t> minute;  // present with the precisions hour and minute
  DatePrecision precision = DatePrecision::day;
  bool circa = false;
  bool operator==(const StoryInstant&) const = default;
};

constexpr auto json_form(JsonFormOf<StoryInstant>) {
  return json_record("StoryInstant", json_field("day", &StoryInstant::day),
                     json_field("minute", &StoryInstant::minute),
                     json_field("precision", &StoryInstant::precision), json_field("circa", &StoryInstant::circa));
}

// The one place where readers build an instant: a day outside the supported
// range is "that date is too far away".
Result<StoryInstant> check_fixed_day_range(std::int64_t day, std::optional<std::uint32_t> minute,
                                           DatePrecision precision, bool circa);

bool is_story_day_in_range(std::int64_t day);

// The order rule of the timeline: the end comes before the start.
bool end_before_start(const StoryInstant& start, const StoryInstant& end);

}  // namespace vorin
