/*
 * Completes a metadata patch so that a change to the sort key or date text also reaches the stored
 * start and end. The old start is read first, since it shows whether the date text was generated
 * and how far the end must move. The new start then drives the other fields, all written to a copy
 * of the patch.
 */
#include "core/calendars/story_date_fields.hpp"

#include "core/calendars/moved_end.hpp"
#include "core/calendars/story_date_reader.hpp"
#include "core/calendars/story_sort.hpp"
#include "core/calendars/stored_when.hpp"
#include "core/values/mapping_text.hpp"

namespace vorin {

std::optional<PlainMap> extend_story_date_patch(const Calendar& calendar, const PlainMap& current,
                                                const PlainMap& patch) {
  const bool names_sort = patch.contains("story_sort");
  const bool names_date = patch.contains("story_date");
  if (patch.contains("when") || (!names_sort && !names_date)) return std::nullopt;
  const auto when = mapping_get_text(current, "when");
  if (!when) return std::nullopt;
  const std::optional<StoryInstant> old_start = parse_when_lenient(calendar, *when);
  // The date text was written by the program, not by hand.
  const bool derived = old_start && mapping_get_text(current, "story_date") == format_when(calendar, *old_start);
  std::optional<StoryInstant> start;
  // The sort key wins when the patch names both fields. A start read from it takes over the old
  // date's circa mark.
  if (names_sort) {
    if (const auto text = mapping_get_text(patch, "story_sort")) start = parse_story_sort(*text);
    if (start && old_start) start->circa = old_start->circa;
  } else if (const auto text = mapping_get_text(patch, "story_date")) {
    if (auto read = parse_when_text(calendar, *text)) start = *read;
  }
  PlainMap extended = patch;
  // A cleared or unreadable value leaves no start, so both stored dates are cleared, including an
  // end that the patch itself set.
  if (!start) {
    extended["when"] = nullptr;
    extended["when_end"] = nullptr;
    if (names_sort && !names_date && derived) extended["story_date"] = nullptr;
    return extended;
  }
  extended["when"] = format_stored_when(*start);
  if (names_date) extended["story_sort"] = format_story_sort(*start);
  // Only a generated date text is rewritten; wording of the writer's own stays.
  if (names_sort && !names_date && derived) extended["story_date"] = format_when(calendar, *start);
  // The end travels with the start, unless the patch sets it itself.
  const auto end_text = mapping_get_text(current, "when_end");
  if (!end_text || !old_start || patch.contains("when_end")) return extended;
  const auto end = parse_when_lenient(calendar, *end_text);
  // An end that can't be read is left as it is.
  if (!end) return extended;
  const auto moved = move_end_with_start(*end, *old_start, *start, calendar_hours_per_day(calendar));
  // An end that can't be moved, or that would fall before the new start, is cleared.
  if (moved && !end_before_start(*start, *moved)) {
    extended["when_end"] = format_stored_when(*moved);
  } else {
    extended["when_end"] = nullptr;
  }
  return extended;
}

}  // namespace vorin
