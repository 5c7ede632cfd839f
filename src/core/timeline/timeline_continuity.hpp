#pragma once
// Continuity: each character's age in the scenes and events that name them,
// and the items that put them on stage before their birth or after their
// death.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/calendars/calendar.hpp"
#include "core/calendars/story_instant.hpp"
#include "core/timeline/timeline_snapshot.hpp"

namespace vorin {

struct Life {
  std::optional<StoryInstant> born;
  std::optional<StoryInstant> died;
};

// The last day an instant covers: itself for day precision and finer, the
// last day of its month or year otherwise.
std::int64_t last_covered_day(const Calendar& calendar, const StoryInstant& instant);

// Sets the age and issue of each cast member with a known life, in the order
// the items were made, and lists the issues; codex items are left alone.
void mark_continuity(TimelineSnapshot& snap, const Calendar& calendar,
                     const std::unordered_map<std::string, Life>& lives);

}  // namespace vorin
