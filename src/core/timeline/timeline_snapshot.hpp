/*
 * Defines the plain records that make up a snapshot, each paired with a json_form that names its
 * fields for JSON. The builder appends to the lists of one TimelineSnapshot, and the counts and
 * rulers follow from what was appended. Records refer to scenes, events and codex entries by
 * string id rather than by pointer, so a snapshot can outlive the project lock. A field added to a
 * record reaches the JSON only when its json_form lists it too.
 */
#pragma once
// The timeline's one picture of the project: dated scenes, events and codex
// dates on one axis, the lives of the characters, continuity findings and
// the rulers, built afresh under the project lock and never stored.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json_form.hpp"
#include "base/result.hpp"
#include "core/calendars/calendar.hpp"
#include "core/calendars/calendar_config.hpp"
#include "core/calendars/story_instant.hpp"
#include "core/values/ink.hpp"

namespace vorin {

// A declaration is enough here, since the builder takes the state by reference.
struct ProjectState;

// Where a scene stands in the manuscript, counted from 1 when filled in: `order` over all scenes,
// `chapter` by first appearance of the parent, `scene` within that parent. The third scene, being
// the first under a second parent, gets 3, 2 and 1.
struct ManuscriptPlace {
  std::uint32_t order = 0;
  std::uint32_t chapter = 0;
  std::uint32_t scene = 0;
  bool operator==(const ManuscriptPlace&) const = default;
};

// The strings are the JSON keys, so renaming a member leaves the JSON as it is until its string
// changes too.
constexpr auto json_form(JsonFormOf<ManuscriptPlace>) {
  return json_record("ManuscriptPlace", json_field("order", &ManuscriptPlace::order),
                     json_field("chapter", &ManuscriptPlace::chapter), json_field("scene", &ManuscriptPlace::scene));
}

// Only the name has to be there; a person may be listed without a codex entry, an age or an issue.
struct TimelineCast {
  std::optional<std::string> entry;
  std::string name;
  std::optional<std::int64_t> age;
  std::optional<std::string> issue;  // "after_death" or "before_birth"
  bool operator==(const TimelineCast&) const = default;
};

constexpr auto json_form(JsonFormOf<TimelineCast>) {
  return json_record("TimelineCast", json_field("entry", &TimelineCast::entry),
                     json_field("name", &TimelineCast::name), json_field("age", &TimelineCast::age),
                     json_field("issue", &TimelineCast::issue));
}

// One shape for all three sources. The dates and their labels are filled by timeline_item_labels,
// and the rest by whichever builder step made the item, so fields that don't apply to a source
// stay empty.
struct TimelineItem {
  // The scene's or event's own id; for a codex date the entry id, a colon and the field, so an
  // entry `x` with both dates gives `x:born` and `x:died`.
  std::string id;
  std::string source;  // "scene", "event" or "codex"
  std::string title;
  // Written anew from `start`, so it may differ from the text the writer typed.
  std::string when;
  std::optional<std::string> when_end;
  StoryInstant start;
  // Empty also when the project gives an end that cannot be read or that falls before the start.
  std::optional<StoryInstant> end;
  std::optional<DateParts> parts;
  std::optional<DateParts> end_parts;
  std::string display;
  std::string display_short;
  std::string display_long;
  std::optional<std::string> display_end;
  std::string year_label;
  std::optional<std::string> secondary;
  std::optional<std::string> secondary_end;
  // True for a scene without `when` whose start was read from `story_sort` and `story_date`.
  bool derived = false;
  std::vector<std::string> plotlines;
  std::optional<std::string> pov;
  std::vector<TimelineCast> cast;
  std::optional<std::string> location;
  std::optional<std::string> notes;
  std::optional<std::string> status;
  std::optional<std::string> label;
  // Set together with `codex_field` on codex dates, to lead back to the entry and the field the
  // date came from.
  std::optional<std::string> entry;
  std::optional<std::string> codex_field;
  bool is_memory = false;
  // Scenes have a place in the manuscript; events and codex dates leave this empty.
  std::optional<ManuscriptPlace> manuscript;
  bool operator==(const TimelineItem&) const = default;
};

constexpr auto json_form(JsonFormOf<TimelineItem>) {
  using T = TimelineItem;
  return json_record(
      "TimelineItem", json_field("id", &T::id), json_field("source", &T::source), json_field("title", &T::title),
      json_field("when", &T::when), json_field("when_end", &T::when_end), json_field("start", &T::start),
      json_field("end", &T::end), json_field("parts", &T::parts), json_field("end_parts", &T::end_parts),
      json_field("display", &T::display), json_field("display_short", &T::display_short),
      json_field("display_long", &T::display_long), json_field("display_end", &T::display_end),
      json_field("year_label", &T::year_label), json_field("secondary", &T::secondary),
      json_field("secondary_end", &T::secondary_end), json_field("derived", &T::derived),
      json_field("plotlines", &T::plotlines), json_field("pov", &T::pov), json_field("cast", &T::cast),
      json_field("location", &T::location), json_field("notes", &T::notes), json_field("status", &T::status),
      json_field("label", &T::label), json_field("entry", &T::entry), json_field("codex_field", &T::codex_field),
      json_field("is_memory", &T::is_memory), json_field("manuscript", &T::manuscript));
}

// A scene with no usable start. That includes one whose `when` is present but unreadable, which
// also leaves a warning.
struct UnscheduledScene {
  std::string id;
  std::string title;
  std::optional<std::string> status;
  std::vector<std::string> plotlines;
  std::optional<std::string> pov;
  std::optional<std::string> synopsis;
  // Not optional, unlike in TimelineItem, because an unscheduled entry is always a scene.
  ManuscriptPlace manuscript;
  bool operator==(const UnscheduledScene&) const = default;
};

constexpr auto json_form(JsonFormOf<UnscheduledScene>) {
  using T = UnscheduledScene;
  return json_record("UnscheduledScene", json_field("id", &T::id), json_field("title", &T::title),
                     json_field("status", &T::status), json_field("plotlines", &T::plotlines),
                     json_field("pov", &T::pov), json_field("synopsis", &T::synopsis),
                     json_field("manuscript", &T::manuscript));
}

// A character with a birth, a death or both. The instant, stored text, display text and year of
// one date are present or absent together: with only a birth known, all four `died` fields are
// empty.
struct Lifespan {
  std::string entry;
  std::string name;
  std::optional<Ink> tint;
  std::optional<StoryInstant> born;
  std::optional<StoryInstant> died;
  std::optional<std::string> born_when;
  std::optional<std::string> died_when;
  std::optional<std::string> born_display;
  std::optional<std::string> died_display;
  std::optional<std::string> born_year;
  std::optional<std::string> died_year;
  bool operator==(const Lifespan&) const = default;
};

constexpr auto json_form(JsonFormOf<Lifespan>) {
  using T = Lifespan;
  return json_record("Lifespan", json_field("entry", &T::entry), json_field("name", &T::name),
                     json_field("tint", &T::tint), json_field("born", &T::born), json_field("died", &T::died),
                     json_field("born_when", &T::born_when), json_field("died_when", &T::died_when),
                     json_field("born_display", &T::born_display), json_field("died_display", &T::died_display),
                     json_field("born_year", &T::born_year), json_field("died_year", &T::died_year));
}

// Findings form their own list on the snapshot, and each carries the name so that showing it needs
// no codex lookup. `kind` uses the same two words as `issue` in TimelineCast.
struct ContinuityIssue {
  std::string item;
  std::string entry;
  std::string name;
  std::string kind;  // "after_death" or "before_birth"
  std::int64_t days = 1;
  bool operator==(const ContinuityIssue&) const = default;
};

constexpr auto json_form(JsonFormOf<ContinuityIssue>) {
  using T = ContinuityIssue;
  return json_record("ContinuityIssue", json_field("item", &T::item), json_field("entry", &T::entry),
                     json_field("name", &T::name), json_field("kind", &T::kind), json_field("days", &T::days));
}

// Raised beside each append, so the first three add up to the number of items. Three dated scenes,
// one undated, two events and a character with birth and death give 3, 2, 2 and 1, with seven
// items.
struct TimelineCounts {
  std::uint32_t scenes = 0;
  std::uint32_t events = 0;
  std::uint32_t codex = 0;
  std::uint32_t unscheduled = 0;
  bool operator==(const TimelineCounts&) const = default;
};

constexpr auto json_form(JsonFormOf<TimelineCounts>) {
  using T = TimelineCounts;
  return json_record("TimelineCounts", json_field("scenes", &T::scenes), json_field("events", &T::events),
                     json_field("codex", &T::codex), json_field("unscheduled", &T::unscheduled));
}

// The default values describe an empty timeline; build_timeline_snapshot fills every part from the
// project's current state.
struct TimelineSnapshot {
  CalendarConfig calendar;
  std::optional<CalendarConfig> secondary;
  std::uint32_t hours_per_day = 24;
  // The mean Gregorian year, 365 + 97/400 days. The builder replaces it and the hours with the
  // primary calendar's own values.
  double avg_year_days = 365.2425;
  // Sorted by start day, then minute, then id.
  std::vector<TimelineItem> items;
  std::vector<UnscheduledScene> unscheduled;
  std::vector<Lifespan> lives;
  std::vector<ContinuityIssue> issues;
  TimelineCounts counts;
  std::vector<TimelineMark> years;
  // Covers the same days as `years`, so the two rulers line up; empty without a second calendar.
  std::vector<TimelineMark> second_years;
  std::vector<TimelineMark> months;
  std::vector<std::string> month_names;
  std::vector<std::string> era_names;
  // Starts with the calendars' own warnings. An unreadable scene or event date is reported here
  // and doesn't fail the snapshot.
  std::vector<std::string> warnings;
  bool operator==(const TimelineSnapshot&) const = default;
};

constexpr auto json_form(JsonFormOf<TimelineSnapshot>) {
  using T = TimelineSnapshot;
  return json_record("TimelineSnapshot", json_field("calendar", &T::calendar), json_field("secondary", &T::secondary),
                     json_field("hours_per_day", &T::hours_per_day), json_field("avg_year_days", &T::avg_year_days),
                     json_field("items", &T::items), json_field("unscheduled", &T::unscheduled),
                     json_field("lives", &T::lives), json_field("issues", &T::issues),
                     json_field("counts", &T::counts), json_field("years", &T::years),
                     json_field("second_years", &T::second_years), json_field("months", &T::months),
                     json_field("month_names", &T::month_names), json_field("era_names", &T::era_names),
                     json_field("warnings", &T::warnings));
}

// The last day an instant covers: itself for day precision and finer, the
// last day of its month or year otherwise.
std::int64_t last_covered_day(const Calendar& calendar, const StoryInstant& instant);

// The caller holds the project lock for the whole call.
Result<TimelineSnapshot> build_timeline_snapshot(ProjectState& state);

}  // namespace vorin
