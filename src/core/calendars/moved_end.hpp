#pragma once
// Carrying a date range's end along when its start moves: the end shifts by
// as many days as the start did, and, when both starts and the end have a
// time of day, by as many minutes too.

#include <cstdint>
#include <optional>

#include "core/calendars/story_instant.hpp"

namespace vorin {

// The end moved from `old_start` to `new_start` in a calendar with
// `hours_per_day` hours a day (0 counts as 1). Nothing when the moved end
// falls outside the supported days.
std::optional<StoryInstant> move_end_with_start(const StoryInstant& end, const StoryInstant& old_start,
                                                const StoryInstant& new_start, std::uint32_t hours_per_day);

}  // namespace vorin
