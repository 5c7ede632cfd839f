/*
 * Checks how the end of a story event follows when its start is moved. Each table row gives an
 * end, the start before and after the move and the hours in a day, then the end expected or no
 * value. The test passes these to move_end_with_start and compares the whole instant, so a wrong
 * precision or circa flag fails as surely as a wrong day.
 */
#include "core/calendars/moved_end.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

using P = DatePrecision;

// The precision is not worked out from the minute, so a timed row has to pass both. Circa is fixed
// to false here, which is why circa_end below is built by hand.
StoryInstant at(std::int64_t day, std::optional<std::uint32_t> minute = std::nullopt, P precision = P::day) {
  return {day, minute, precision, false};
}

TEST(MovedEnd, FollowsItsStartByDaysAndMinutes) {
  struct Case {
    const char* what;
    StoryInstant end, old_start, new_start;
    std::uint32_t hours;
    std::optional<StoryInstant> moved;
  };
  const StoryInstant circa_end{10, std::nullopt, P::month, true};
  // Minutes carry by the length of the day: with 20 hours a day has 1200 minutes, so 1190 + 30
  // gives minute 20 and one day more.
  const Case cases[] = {
      {"a day end moves by days alone", at(10), at(5, 540, P::minute), at(8, 600, P::minute), 24, at(13)},
      {"precision and circa stay", circa_end, at(5), at(3), 24, StoryInstant{8, std::nullopt, P::month, true}},
      {"both starts timed: the minutes move too", at(10, 600, P::hour), at(5, 540, P::minute),
       at(5, 600, P::minute), 24, at(10, 660, P::hour)},
      {"an hour off the hour becomes a minute", at(10, 600, P::hour), at(5, 540, P::minute),
       at(5, 570, P::minute), 24, at(10, 630, P::minute)},
      {"past midnight into the next day", at(10, 1410, P::minute), at(5, 0, P::hour), at(5, 60, P::hour), 24,
       at(11, 30, P::minute)},
      {"back before midnight of the day before", at(0, 30, P::minute), at(5, 120, P::hour), at(5, 60, P::hour), 24,
       at(-1, 1410, P::minute)},
      {"a start without time moves no minutes", at(10, 600, P::hour), at(5), at(7, 100, P::minute), 24,
       at(12, 600, P::hour)},
      {"days of a custom length", at(10, 1190, P::minute), at(5, 0, P::hour), at(6, 30, P::minute), 20,
       at(12, 20, P::minute)},
      {"zero hours a day count as one", at(10, 30, P::minute), at(5, 0, P::minute), at(5, 45, P::minute), 0,
       at(11, 15, P::minute)},
      {"past the supported days: nothing", at(kMaxStoryDay), at(0), at(1), 24, std::nullopt},
      {"far below with a time: nothing", at(kMinStoryDay, 0, P::hour), at(0, 60, P::hour), at(0, 0, P::hour), 24,
       std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(move_end_with_start(c.end, c.old_start, c.new_start, c.hours), c.moved) << c.what;
}

}  // namespace
}  // namespace vorin
