#pragma once
// A timeline item with its dates shown in the project's calendars; the
// callers fill in what the item is about.

#include <optional>
#include <string>

#include "core/calendars/calendar_bundle.hpp"
#include "core/timeline/timeline_snapshot.hpp"

namespace vorin {

TimelineItem timeline_item_labels(const CalendarBundle& calendars, std::string id, std::string source,
                                  std::string title, const StoryInstant& start, const std::optional<StoryInstant>& end);

}  // namespace vorin
