/*
 * Carries out the create, update, delete and restore commands for timeline events. Each one runs
 * inside the locked operation, reads the current file, changes the event list in memory, and hands
 * both the changed list and a description of the change to save_timeline_events. The snapshot is
 * built only after that succeeds. Deleted events are kept as text in the project state, which is
 * where restore finds them.
 */
#include "core/timeline/timeline_event_operations.hpp"

#include <algorithm>

#include "core/calendars/calendar_bundle.hpp"
#include "core/calendars/story_date_reader.hpp"
#include "core/calendars/stored_when.hpp"
#include "core/project/locked_operation.hpp"
#include "core/values/object_id.hpp"
#include "core/project/project_state.hpp"
#include "core/values/mapping_text.hpp"
#include "core/timeline/timeline_file_write.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

constexpr std::size_t kTextLimit = 4000;

Calendar calendar_of(const ProjectState& state) {
  return timeline_calendars_info(state.config, timeline_label_lang(state.timeline_lang, state.config)).primary;
}

// A blank title comes back from the length check as no text, which is turned into an error here
// because an event must have one.
Result<std::string> title_of(const std::string& text) {
  auto title = TRY(timeline_text_limit(text));
  if (!title) return AppError::invalid("an event needs a title");
  return *title;
}

// The stored form without the circa mark, and whether the text carried one.
Result<std::pair<std::string, bool>> stored_date(const Calendar& calendar, const std::string& text) {
  StoryInstant instant = TRY(parse_when_text(calendar, text));
  const bool circa = instant.circa;
  instant.circa = false;
  return std::make_pair(format_stored_when(instant), circa);
}

// The dates are read leniently and compared only if both can be read, so a stored date that no
// longer parses does not block an edit.
Status check_order(const Calendar& calendar, const std::string& when, const std::optional<std::string>& when_end) {
  if (!when_end) return {};
  const auto start = parse_when_lenient(calendar, when);
  const auto end = parse_when_lenient(calendar, *when_end);
  if (start && end && end_before_start(*start, *end)) return AppError::invalid("the end comes before the start");
  return {};
}

// An error from op returns before the snapshot is built, so the caller gets either the error or a
// snapshot of the state after the change.
template <class Op>
Result<TimelineSnapshot> run_event_command(OpenProject& project, Op&& op) {
  return run_locked_operation(project, ChangeReach::Project, [&](ProjectState& state) -> Result<TimelineSnapshot> {
    TRY(op(state));
    return build_timeline_snapshot(state);
  });
}

}  // namespace

Result<std::optional<std::string>> timeline_text_limit(const std::optional<std::string>& text) {
  if (!text) return std::optional<std::string>{};
  const std::string trimmed(trim_white_space(*text));
  if (trimmed.empty()) return std::optional<std::string>{};
  // The size is counted in bytes after trimming, so 2,500 two-byte letters make 5,000 and are
  // refused.
  if (trimmed.size() > kTextLimit) return AppError::invalid("that text is too long");
  return std::optional<std::string>(trimmed);
}

Result<TimelineSnapshot> timeline_event_create(OpenProject& project, const TimelineEvent& input) {
  return run_event_command(project, [&](ProjectState& state) -> Status {
    TimelineFile file = TRY(timeline_unreadable_error(state));
    const Calendar calendar = calendar_of(state);
    if (file.events.size() >= kMaxTimelineEvents) return AppError::invalid("timeline.yaml is full");
    TimelineEvent event;
    // The id sent by the caller is ignored; the callback tells the generator which ids are already
    // taken.
    event.id = new_object_id([&](std::string_view id) {
      return std::any_of(file.events.begin(), file.events.end(), [&](const TimelineEvent& e) { return e.id == id; });
    });
    event.title = TRY(title_of(input.title));
    const auto [when, circa] = TRY(stored_date(calendar, input.when));
    event.when = when;
    event.circa = input.circa || circa;
    if (input.when_end && !trim_white_space(*input.when_end).empty()) {
      // An event has one circa flag, set from its start, so a circa mark on the end date is
      // dropped.
      event.when_end = TRY(stored_date(calendar, *input.when_end)).first;
      TRY(check_order(calendar, event.when, event.when_end));
    }
    event.plotlines = clean_text_list(input.plotlines);
    event.participants = clean_text_list(input.participants);
    event.location = TRY(timeline_text_limit(input.location));
    event.notes = TRY(timeline_text_limit(input.notes));
    event.is_memory = input.is_memory;
    // The list must hold the new event before saving, because the writer accepts an edited text
    // only if it reads back equal to this file.
    file.events.push_back(event);
    TRY(save_timeline_events(state, file, TimelineAppend{event}));
    return {};
  });
}

Result<TimelineSnapshot> timeline_event_update(OpenProject& project, const std::string& id,
                                               const TimelineEventPatch& patch) {
  return run_event_command(project, [&](ProjectState& state) -> Status {
    TimelineFile file = TRY(timeline_unreadable_error(state));
    const Calendar calendar = calendar_of(state);
    auto it = std::find_if(file.events.begin(), file.events.end(), [&](const TimelineEvent& e) { return e.id == id; });
    if (it == file.events.end()) return AppError::not_found("timeline event " + id);
    // Edits go to a copy, so it can be compared with the stored event afterwards.
    TimelineEvent event = *it;
    if (patch.title) event.title = TRY(title_of(*patch.title));
    bool when_circa = false;
    if (patch.when) {
      const auto [when, circa] = TRY(stored_date(calendar, *patch.when));
      event.when = when;
      when_circa = circa;
    }
    if (patch.circa) event.circa = *patch.circa;
    // A circa mark in the new date text wins over the patch's flag: an approximate date sent with
    // circa false still ends up true. A new date without a mark leaves the flag as it was.
    if (when_circa) event.circa = true;
    if (patch.when_end) {
      if (!*patch.when_end || trim_white_space(**patch.when_end).empty()) {
        event.when_end.reset();
      } else {
        event.when_end = TRY(stored_date(calendar, **patch.when_end)).first;
      }
    }
    // The order is checked only when a date is patched, so a change of title or notes is not
    // refused over dates already stored.
    if (patch.when || patch.when_end) TRY(check_order(calendar, event.when, event.when_end));
    if (patch.plotlines) event.plotlines = clean_text_list(*patch.plotlines);
    if (patch.participants) event.participants = clean_text_list(*patch.participants);
    if (patch.location) event.location = TRY(timeline_text_limit(*patch.location));
    if (patch.notes) event.notes = TRY(timeline_text_limit(*patch.notes));
    if (patch.is_memory) event.is_memory = *patch.is_memory;
    // A patch that changes nothing ends here, without touching the file.
    if (event == *it) return {};
    *it = event;
    TRY(save_timeline_events(state, file, TimelineReplace{event}));
    return {};
  });
}

Result<TimelineSnapshot> timeline_event_delete(OpenProject& project, const std::string& id) {
  return run_event_command(project, [&](ProjectState& state) -> Status {
    TimelineFile file = TRY(timeline_unreadable_error(state));
    auto it = std::find_if(file.events.begin(), file.events.end(), [&](const TimelineEvent& e) { return e.id == id; });
    if (it == file.events.end()) return AppError::not_found("timeline event " + id);
    // The position has to be taken before the erase, which invalidates the iterator; restore uses
    // it to put the event back in its place.
    const auto position = static_cast<std::size_t>(it - file.events.begin());
    file.events.erase(it);
    const std::optional<std::string> block = TRY(save_timeline_events(state, file, TimelineRemove{id}));
    if (block) {
      auto& deleted = state.deleted_timeline_events;
      deleted.push_back({id, *block, position});
      // New deletions go to the back, so the front is the oldest and the first to be dropped.
      if (deleted.size() > kMaxDeletedTimelineEvents) deleted.erase(deleted.begin());
    }
    return {};
  });
}

Result<TimelineSnapshot> timeline_event_restore(OpenProject& project, const std::string& id) {
  return run_event_command(project, [&](ProjectState& state) -> Status {
    auto& deleted = state.deleted_timeline_events;
    // Searching from the back finds the latest deletion when the same id was deleted more than
    // once.
    auto kept = std::find_if(deleted.rbegin(), deleted.rend(), [&](const auto& d) { return d.id == id; });
    if (kept == deleted.rend()) return AppError::not_found("deleted timeline event " + id);
    TimelineFile file = TRY(timeline_unreadable_error(state));
    if (std::any_of(file.events.begin(), file.events.end(), [&](const TimelineEvent& e) { return e.id == id; }))
      return AppError::invalid("timeline event " + id + " is already there");
    auto events = read_timeline_event_list(kept->text);
    if (!events) return AppError::invalid("timeline event " + id + " could not be read (" + events.error().text() + ")");
    // The kept text must read as exactly one event with the requested id before it goes back into
    // the file.
    if (events->size() != 1 || (*events)[0].id != id)
      return AppError::invalid("timeline event " + id + " could not be read");
    // The list may have shrunk since the deletion: position 7 in a list of 4 becomes 4, the end.
    const std::size_t position = std::min(kept->position, file.events.size());
    file.events.insert(file.events.begin() + static_cast<std::ptrdiff_t>(position), (*events)[0]);
    // The kept text itself is inserted rather than a rendering of the event, so comments inside
    // the block can come back with it.
    TRY(save_timeline_events(state, file, TimelineInsertText{position, kept->text}));
    // A reverse iterator's base points one past its element, so the next one's base is the element
    // itself. It is erased only after the save, so a failed save leaves the event restorable.
    deleted.erase(std::next(kept).base());
    return {};
  });
}

}  // namespace vorin
