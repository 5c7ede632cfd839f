/*
 * Gathers scenes, timeline events and codex dates into one snapshot, reading their date texts in
 * the primary calendar. Each source has its own step, which appends labelled items and raises its
 * count, while unreadable scene and event dates become warnings. The codex step also returns the
 * lives that the continuity check needs, so it runs before that check. Sorting follows once all
 * items are in, and the rulers come after sorting because their month limit favours items early in
 * the list.
 */
#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

#include "core/binder/node_store.hpp"
#include "core/calendars/calendar_bundle.hpp"
#include "core/calendars/story_date_reader.hpp"
#include "core/calendars/stored_when.hpp"
#include "core/codex/codex_entry.hpp"
#include "core/codex/codex_index.hpp"
#include "core/binder/codex_kind.hpp"
#include "core/project/project_state.hpp"
#include "core/values/mapping_text.hpp"
#include "core/timeline/timeline_cast.hpp"
#include "core/timeline/timeline_continuity.hpp"
#include "core/timeline/timeline_file.hpp"
#include "core/timeline/timeline_item_labels.hpp"
#include "core/timeline/timeline_rulers.hpp"
#include "core/timeline/timeline_snapshot.hpp"

namespace vorin {
namespace {

// An end is optional detail: when it is missing, unreadable or before the start, the item is kept
// as one without an end, and no warning is given.
std::optional<StoryInstant> kept_end(const Calendar& calendar, const StoryInstant& start,
                                     const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  auto end = parse_when_lenient(calendar, *text);
  if (!end || end_before_start(start, *end)) return std::nullopt;
  return end;
}

// Only a real boolean counts, so the text "true" or the number 1 is taken as false.
bool holds_true(const PlainMap& mapping, std::string_view key) {
  const auto it = mapping.find(std::string(key));
  return it != mapping.end() && it->second.is_boolean() && it->second.get<bool>();
}

// Scenes, in manuscript order: each dated one an item, the others unscheduled.
void add_scenes(TimelineSnapshot& snap, ProjectState& state, const CalendarBundle& bundle,
                const CastTables& tables) {
  const Calendar& calendar = bundle.primary;
  // Chapter numbers by parent id, given out in the order the parents first turn up.
  std::map<std::string, std::uint32_t> chapters;
  std::map<std::string, std::uint32_t> scenes_in;
  std::uint32_t order = 0;
  for (const std::string& id : store_manuscript_doc_ids(state.store)) {
    const auto found = store_find_node(state.store, id);
    // An id without a node is skipped before any counter moves, so the numbering has no gaps.
    if (!found) continue;
    const StoredNode& node = **found;
    const DocMeta& meta = node.meta();
    // Scenes without a parent share the empty key and so count as one chapter.
    const std::string parent = node.parent.value_or("");
    // The size is read before the insertion, so the first parent gets 1 and the next new one 2; a
    // parent already known keeps its number.
    const auto chapter = chapters.try_emplace(parent, static_cast<std::uint32_t>(chapters.size() + 1)).first->second;
    // Braces evaluate left to right, and both counters are raised before use, so they start at 1.
    // Unscheduled scenes use up numbers too, as their place is fixed before the date is looked at.
    const ManuscriptPlace place{++order, chapter, ++scenes_in[parent]};
    const PlainMap& fm = meta.meta;
    const std::vector<std::string> plotlines = mapping_get_text_list(fm, "plotlines");
    const std::optional<std::string> pov = mapping_get_text(fm, "pov");
    std::optional<StoryInstant> start;
    bool derived = false;
    // A `when` that is present decides alone. If it can't be read, the scene gets a warning and
    // goes unscheduled, without falling back to the older-style fields below.
    if (auto when = mapping_get_text(fm, "when")) {
      start = parse_when_lenient(calendar, *when);
      if (!start) snap.warnings.push_back(node.path + ": `when` could not be read");
    } else {
      start = read_scene_when(mapping_get_text(fm, "story_sort"), mapping_get_text(fm, "story_date"));
      // Marked only if those two fields gave a start; with neither usable the scene is simply
      // unscheduled, without a warning.
      derived = start.has_value();
    }
    const std::string title = node_display_title(node);
    if (!start) {
      snap.unscheduled.push_back({id, title, meta.status, plotlines, pov, meta.synopsis, place});
      ++snap.counts.unscheduled;
      continue;
    }
    const auto end = kept_end(calendar, *start, mapping_get_text(fm, "when_end"));
    TimelineItem item = timeline_item_labels(bundle, id, "scene", title, *start, end);
    item.derived = derived;
    item.plotlines = plotlines;
    item.pov = pov;
    std::vector<std::string> people;
    // The viewpoint character goes in ahead of the participants.
    if (pov) people.push_back(*pov);
    for (std::string& p : mapping_get_text_list(fm, "participants")) people.push_back(std::move(p));
    item.cast = cast_of(tables, people);
    item.location = mapping_get_text(fm, "location");
    item.notes = meta.synopsis;
    item.status = meta.status;
    item.label = meta.label;
    item.is_memory = holds_true(fm, "is_memory");
    item.manuscript = place;
    snap.items.push_back(std::move(item));
    ++snap.counts.scenes;
  }
}

// Events of timeline.yaml; a file that cannot be read is a warning.
Status add_events(TimelineSnapshot& snap, ProjectState& state, const CalendarBundle& bundle,
                  const CastTables& tables) {
  const Calendar& calendar = bundle.primary;
  // Two results are nested here. A failure of the outer one ends the snapshot through TRY; a
  // failure of the inner one becomes a warning, and the scenes and codex dates are still shown.
  auto loaded = TRY(load_timeline_events(state));
  if (!loaded) {
    snap.warnings.push_back("timeline.yaml could not be read (" + loaded.error().text() + ")");
  } else {
    for (const TimelineEvent& event : loaded->events) {
      auto start = parse_when_lenient(calendar, event.when);
      if (!start) {
        snap.warnings.push_back("timeline.yaml: `" + event.title + "` has no readable date");
        // Only this event is left out; the ones after it are still read.
        continue;
      }
      // Either the date text or the event's own flag makes the start approximate. It is set before
      // the labels are made, so they are formatted from the final instant.
      start->circa = start->circa || event.circa;
      const auto end = kept_end(calendar, *start, event.when_end);
      TimelineItem item = timeline_item_labels(bundle, event.id, "event", event.title, *start, end);
      item.plotlines = clean_text_list(event.plotlines);
      item.cast = cast_of(tables, event.participants);
      item.location = event.location;
      item.notes = event.notes;
      item.is_memory = event.is_memory;
      snap.items.push_back(std::move(item));
      ++snap.counts.events;
    }
  }
  return {};
}

// Codex dates, and the lives of the characters with a birth or a death.
std::unordered_map<std::string, Life> add_codex_dates(TimelineSnapshot& snap, const CodexIndex& codex,
                                                      const CalendarBundle& bundle) {
  const Calendar& calendar = bundle.primary;
  std::unordered_map<std::string, Life> lives;
  for (const CodexEntry& entry : codex.entries) {
    // A missing and an unreadable field both give an empty result, and neither adds a warning.
    auto read = [&](std::string_view key) -> std::optional<StoryInstant> {
      auto text = mapping_get_text(entry.meta, key);
      return text ? parse_when_lenient(calendar, *text) : std::nullopt;
    };
    const auto born = read("born");
    const auto died = read("died");
    const auto date = read("date");
    std::optional<StoryInstant> date_end;
    // `date_end` counts only beside a readable `date`, and is dropped when it falls before it.
    if (date)
      if (auto e = read("date_end"); e && !end_before_start(*date, *e)) date_end = e;
    // Lives are for characters only. Another kind of entry with `born` or `died` still gets its
    // dated items below.
    if (entry.kind == CodexKind::Character && (born || died)) {
      // The values are matched to Lifespan's members by position, so reordering that struct means
      // changing this list as well.
      Lifespan life{entry.id, entry.title, entry.tint, born, died, opt_format_stored_when(born),
                    opt_format_stored_when(died)};
      if (born) {
        life.born_display = format_when(calendar, *born);
        life.born_year = calendar_format_date(calendar, born->day);
      }
      if (died) {
        life.died_display = format_when(calendar, *died);
        life.died_year = calendar_format_date(calendar, died->day);
      }
      snap.lives.push_back(std::move(life));
      // The same two dates go into the map by entry id, for the continuity check.
      lives.try_emplace(entry.id, Life{born, died});
    }
    // Pointers avoid copying the instants, and stay valid because the list lives no longer than
    // this pass of the loop. One entry can give up to three items.
    const std::pair<std::string_view, const std::optional<StoryInstant>*> dated[] = {
        {"born", &born}, {"died", &died}, {"date", &date}};
    for (const auto& [key, value] : dated) {
      if (!*value) continue;
      // The end goes with `date` alone; a birth or a death is a single point.
      TimelineItem item = timeline_item_labels(bundle, entry.id + ":" + std::string(key), "codex", entry.title,
                                               **value, key == "date" ? date_end : std::nullopt);
      item.entry = entry.id;
      item.codex_field = std::string(key);
      item.label = kind_label(codex_entry_kind(entry));
      snap.items.push_back(std::move(item));
      ++snap.counts.codex;
    }
  }
  return lives;
}

// A start without a minute sorts as minute 0, so on one day it comes before 09:00, which is minute
// 540. Equal times are settled by id, which keeps the order the same from one build to the next.
void sort_items(std::vector<TimelineItem>& items) {
  std::stable_sort(items.begin(), items.end(), [](const TimelineItem& a, const TimelineItem& b) {
    const auto ka = std::make_tuple(a.start.day, a.start.minute.value_or(0));
    const auto kb = std::make_tuple(b.start.day, b.start.minute.value_or(0));
    if (ka != kb) return ka < kb;
    return a.id < b.id;
  });
}

// Stores the configs beside the values worked out from the primary calendar; month and era names
// come from that calendar alone.
void describe_calendar(TimelineSnapshot& snap, const CalendarBundle& bundle) {
  const Calendar& calendar = bundle.primary;
  snap.calendar = bundle.primary_config;
  snap.secondary = bundle.secondary_config;
  snap.hours_per_day = calendar_hours_per_day(calendar);
  snap.avg_year_days = calendar_mean_year(calendar);
  snap.month_names = calendar_month_name_list(calendar);
  snap.era_names = calendar_era_picker_names(calendar);
}

}  // namespace

Result<TimelineSnapshot> build_timeline_snapshot(ProjectState& state) {
  const CalendarBundle bundle =
      timeline_calendars_info(state.config, timeline_label_lang(state.timeline_lang, state.config));
  TimelineSnapshot snap;
  // Taken first, so calendar problems are listed ahead of those found in scenes and events.
  snap.warnings = bundle.warnings;
  // Built once and shared by scenes and events, so both match people against the same codex.
  const CastTables tables = cast_tables(codex_index_of(state));
  add_scenes(snap, state, bundle, tables);
  TRY(add_events(snap, state, bundle, tables));
  const std::unordered_map<std::string, Life> lives = add_codex_dates(snap, codex_index_of(state), bundle);
  // Needs the items of all three sources as well as the lives, so it can't move above the codex
  // step.
  mark_continuity(snap, bundle.primary, lives);
  sort_items(snap.items);
  mark_rulers(snap, bundle);
  describe_calendar(snap, bundle);
  return snap;
}

}  // namespace vorin
