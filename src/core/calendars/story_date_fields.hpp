#pragma once
// A scene keeps its place in story time in four `meta` fields: `when`,
// `when_end`, `story_date` (as the writer reads it) and `story_sort`. A
// metadata patch that changes the sort key or the date text without naming
// `when` is extended here so that the four stay consistent.

#include <optional>

#include "core/calendars/calendar.hpp"
#include "core/values/plain_value.hpp"

namespace vorin {

// The patch's `meta` mapping with the fields that follow from it; none when
// the patch is to be used as given (it names `when`, names neither
// `story_sort` nor `story_date`, or the node has no `when`).
std::optional<PlainMap> extend_story_date_patch(const Calendar& calendar, const PlainMap& current,
                                                const PlainMap& patch);

}  // namespace vorin
