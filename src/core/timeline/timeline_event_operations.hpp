/*
 * Declares the commands on timeline events, the patch an update takes, and the limits they keep. A
 * deletion feeds a short list in the project state that a later restore draws on, so the two work
 * as a pair.
 */
#pragma once
// Adding, changing, deleting and bringing back the events of `timeline.yaml`;
// each answers the fresh timeline snapshot.

#include <optional>
#include <string>
#include <vector>

#include "base/json_form.hpp"
#include "base/result.hpp"
#include "core/project/open_project.hpp"
#include "core/timeline/timeline_file.hpp"
#include "core/timeline/timeline_snapshot.hpp"

namespace vorin {

// A field left unset keeps the event's value. Where there are two optionals, the inner one tells a
// new value from a removal: an unset when_end keeps the end date, an inner null clears it. The
// title and start date have a single one because an event cannot lack them.
struct TimelineEventPatch {
  std::optional<std::string> title;
  std::optional<std::string> when;
  std::optional<std::optional<std::string>> when_end;
  std::optional<bool> circa;
  std::optional<std::vector<std::string>> plotlines;
  std::optional<std::vector<std::string>> participants;
  std::optional<std::optional<std::string>> location;
  std::optional<std::optional<std::string>> notes;
  std::optional<bool> is_memory;
};

constexpr auto json_form(JsonFormOf<TimelineEventPatch>) {
  using T = TimelineEventPatch;
  return json_record("TimelineEventPatch", json_field("title", &T::title), json_field("when", &T::when),
                     json_field("when_end", &T::when_end), json_field("circa", &T::circa),
                     json_field("plotlines", &T::plotlines), json_field("participants", &T::participants),
                     json_field("location", &T::location), json_field("notes", &T::notes),
                     json_field("is_memory", &T::is_memory));
}

// Creating an event is refused once the file holds this many.
inline constexpr std::size_t kMaxTimelineEvents = 5000;
// The 31st deletion pushes out the oldest one, which can then no longer be restored.
inline constexpr std::size_t kMaxDeletedTimelineEvents = 30;

// Nothing for a blank text, the trimmed text up to 4,000 bytes, else "that text is too long".
Result<std::optional<std::string>> timeline_text_limit(const std::optional<std::string>& text);

Result<TimelineSnapshot> timeline_event_create(OpenProject& project, const TimelineEvent& event);
Result<TimelineSnapshot> timeline_event_update(OpenProject& project, const std::string& id,
                                               const TimelineEventPatch& patch);
Result<TimelineSnapshot> timeline_event_delete(OpenProject& project, const std::string& id);
Result<TimelineSnapshot> timeline_event_restore(OpenProject& project, const std::string& id);

}  // namespace vorin
