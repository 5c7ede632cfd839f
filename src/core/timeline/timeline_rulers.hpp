#pragma once
// The rulers over the timeline: year marks across every item and life in
// the primary calendar (and the secondary one), and month marks for the
// years whose items are dated to the month.

#include "core/calendars/calendar_bundle.hpp"
#include "core/timeline/timeline_snapshot.hpp"

namespace vorin {

// Sets the year, second-year and month marks from the snapshot's items and lives.
void mark_rulers(TimelineSnapshot& snap, const CalendarBundle& bundle);

}  // namespace vorin
