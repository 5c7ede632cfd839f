#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "core/binder/node_store.hpp"
#include "core/calendars/calendar_bundle.hpp"
#include "core/calendars/gregorian_days.hpp"
#include "core/calendars/story_date_reader.hpp"
#include "core/calendars/stored_when.hpp"
#include "core/codex/codex_entry.hpp"
#include "core/codex/codex_index.hpp"
#include "core/binder/codex_kind.hpp"
#include "core/project/project_state.hpp"
#include "core/values/mapping_text.hpp"
#include "core/timeline/timeline_file.hpp"
#include "core/timeline/timeline_item_labels.hpp"
#include "core/timeline/timeline_snapshot.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

struct CastTables {
  std::unordered_map<std::string, std::string> titles;  // id -> title
  std::unordered_map<std::string, std::string> names;   // lower-cased name or alias -> id
};

struct Life {
  std::optional<StoryInstant> born;
  std::optional<StoryInstant> died;
};

std::string lowered_trim(std::string_view text) { return to_lower_full(trim_white_space(text)); }

CastTables cast_tables(const CodexIndex& codex) {
  CastTables t;
  for (const CodexEntry& entry : codex.entries) {
    if (entry.kind != CodexKind::Character) continue;
    t.titles[entry.id] = entry.title;
    t.names.try_emplace(lowered_trim(entry.title), entry.id);
    for (const Alias& alias : entry.aliases)
      if (!alias.disabled) t.names.try_emplace(lowered_trim(alias.text), entry.id);
  }
  return t;
}

TimelineCast resolve_participant(const CastTables& t, std::string_view text) {
  const std::string trimmed(trim_white_space(text));
  TimelineCast cast;
  if (t.titles.contains(trimmed)) {
    cast.entry = trimmed;
  } else if (auto it = t.names.find(to_lower_full(trimmed)); it != t.names.end()) {
    cast.entry = it->second;
  }
  cast.name = cast.entry ? t.titles.at(*cast.entry) : trimmed;
  return cast;
}

std::vector<TimelineCast> cast_of(const CastTables& t, const std::vector<std::string>& texts) {
  std::vector<TimelineCast> cast;
  std::set<std::string> taken;
  for (const std::string& text : clean_text_list(texts)) {
    TimelineCast member = resolve_participant(t, text);
    const std::string key = member.entry ? *member.entry : to_lower_full(member.name);
    if (!taken.insert(key).second) continue;
    cast.push_back(std::move(member));
  }
  return cast;
}

std::optional<StoryInstant> kept_end(const Calendar& calendar, const StoryInstant& start,
                                     const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  auto end = parse_when_lenient(calendar, *text);
  if (!end || end_before_start(start, *end)) return std::nullopt;
  return end;
}

bool holds_true(const PlainMap& mapping, std::string_view key) {
  const auto it = mapping.find(std::string(key));
  return it != mapping.end() && it->second.is_boolean() && it->second.get<bool>();
}

struct Continuity {
  std::optional<std::int64_t> age;
  std::optional<std::pair<std::string, std::int64_t>> issue;
};

Continuity check_continuity(const Calendar& calendar, const StoryInstant& start,
                            const std::optional<StoryInstant>& end, bool is_memory, const Life& life) {
  Continuity out;
  const std::int64_t last = last_covered_day(calendar, end ? *end : start);
  if (life.born) {
    const std::int64_t age = calendar_age_years(calendar, life.born->day, start.day);
    if (age >= 0) out.age = age;
  }
  if (is_memory || start.circa) return out;
  if (life.died && !life.died->circa) {
    const std::int64_t died_last = last_covered_day(calendar, *life.died);
    if (start.day > died_last) {
      out.issue = {{"after_death", start.day - died_last}};
      return out;
    }
  }
  if (life.born && !life.born->circa && last < life.born->day) {
    out.issue = {{"before_birth", life.born->day - last}};
    out.age.reset();
  }
  return out;
}

}  // namespace

std::int64_t last_covered_day(const Calendar& calendar, const StoryInstant& instant) {
  if (instant.precision >= DatePrecision::day) return instant.day;
  std::optional<std::int64_t> last;
  if (calendar.system != CalendarSystem::relative) {
    if (instant.precision == DatePrecision::month) {
      for (const TimelineMark& mark : calendar_month_marks(calendar, instant.day))
        if (mark.day > instant.day) {
          last = mark.day - 1;
          break;
        }
    }
    if (!last) {
      const std::int64_t year = calendar_date_from_fixed(calendar, instant.day).year;
      if (auto next = calendar_year_start(calendar, year + 1)) last = *next - 1;
    }
  }
  if (!last || *last < instant.day) {
    const GregorianDate g = gregorian_from_fixed(instant.day);
    if (instant.precision == DatePrecision::month)
      return fixed_from_gregorian(g.year, g.month, gregorian_month_length(g.year, g.month));
    return fixed_from_gregorian(g.year, 12, 31);
  }
  return *last;
}

Result<TimelineSnapshot> build_timeline_snapshot(ProjectState& state) {
  const CalendarBundle bundle =
      timeline_calendars_info(state.config, timeline_label_lang(state.timeline_lang, state.config));
  const Calendar& calendar = bundle.primary;
  TimelineSnapshot snap;
  snap.warnings = bundle.warnings;
  const CastTables tables = cast_tables(codex_index_of(state));

  // Scenes, in manuscript order.
  std::map<std::string, std::uint32_t> chapters;
  std::map<std::string, std::uint32_t> scenes_in;
  std::uint32_t order = 0;
  for (const std::string& id : store_manuscript_doc_ids(state.store)) {
    const auto found = store_find_node(state.store, id);
    if (!found) continue;
    const StoredNode& node = **found;
    const DocMeta& meta = node.meta();
    const std::string parent = node.parent.value_or("");
    const auto chapter = chapters.try_emplace(parent, static_cast<std::uint32_t>(chapters.size() + 1)).first->second;
    const ManuscriptPlace place{++order, chapter, ++scenes_in[parent]};
    const PlainMap& fm = meta.meta;
    const std::vector<std::string> plotlines = mapping_get_text_list(fm, "plotlines");
    const std::optional<std::string> pov = mapping_get_text(fm, "pov");
    std::optional<StoryInstant> start;
    bool derived = false;
    if (auto when = mapping_get_text(fm, "when")) {
      start = parse_when_lenient(calendar, *when);
      if (!start) snap.warnings.push_back(node.path + ": `when` could not be read");
    } else {
      start = read_scene_when(mapping_get_text(fm, "story_sort"), mapping_get_text(fm, "story_date"));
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

  // Events of timeline.yaml.
  auto loaded = TRY(load_timeline_events(state));
  if (!loaded) {
    snap.warnings.push_back("timeline.yaml could not be read (" + loaded.error().text() + ")");
  } else {
    for (const TimelineEvent& event : loaded->events) {
      auto start = parse_when_lenient(calendar, event.when);
      if (!start) {
        snap.warnings.push_back("timeline.yaml: `" + event.title + "` has no readable date");
        continue;
      }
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

  // Codex dates and lives.
  std::unordered_map<std::string, Life> lives;
  for (const CodexEntry& entry : codex_index_of(state).entries) {
    auto read = [&](std::string_view key) -> std::optional<StoryInstant> {
      auto text = mapping_get_text(entry.meta, key);
      return text ? parse_when_lenient(calendar, *text) : std::nullopt;
    };
    const auto born = read("born");
    const auto died = read("died");
    const auto date = read("date");
    std::optional<StoryInstant> date_end;
    if (date)
      if (auto e = read("date_end"); e && !end_before_start(*date, *e)) date_end = e;
    if (entry.kind == CodexKind::Character && (born || died)) {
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
      lives.try_emplace(entry.id, Life{born, died});
    }
    const std::pair<std::string_view, const std::optional<StoryInstant>*> dated[] = {
        {"born", &born}, {"died", &died}, {"date", &date}};
    for (const auto& [key, value] : dated) {
      if (!*value) continue;
      TimelineItem item = timeline_item_labels(bundle, entry.id + ":" + std::string(key), "codex", entry.title,
                                               **value, key == "date" ? date_end : std::nullopt);
      item.entry = entry.id;
      item.codex_field = std::string(key);
      item.label = kind_label(codex_entry_kind(entry));
      snap.items.push_back(std::move(item));
      ++snap.counts.codex;
    }
  }

  // Continuity, in the order the items were made.
  if (!lives.empty()) {
    for (TimelineItem& item : snap.items) {
      if (item.source == "codex") continue;
      for (TimelineCast& member : item.cast) {
        if (!member.entry) continue;
        const auto life = lives.find(*member.entry);
        if (life == lives.end()) continue;
        const Continuity c = check_continuity(calendar, item.start, item.end, item.is_memory, life->second);
        member.age = c.age;
        if (c.issue) {
          member.issue = c.issue->first;
          snap.issues.push_back({item.id, *member.entry, member.name, c.issue->first, c.issue->second});
        }
      }
    }
  }

  std::stable_sort(snap.items.begin(), snap.items.end(), [](const TimelineItem& a, const TimelineItem& b) {
    const auto ka = std::make_tuple(a.start.day, a.start.minute.value_or(0));
    const auto kb = std::make_tuple(b.start.day, b.start.minute.value_or(0));
    if (ka != kb) return ka < kb;
    return a.id < b.id;
  });

  // The rulers.
  std::optional<std::pair<std::int64_t, std::int64_t>> range;
  auto cover = [&](std::int64_t day) {
    range = range ? std::make_pair(std::min(range->first, day), std::max(range->second, day))
                  : std::make_pair(day, day);
  };
  for (const TimelineItem& item : snap.items) {
    cover(item.start.day);
    cover(item.end ? item.end->day : item.start.day);
  }
  for (const Lifespan& life : snap.lives) {
    if (life.born) cover(life.born->day);
    if (life.died) cover(life.died->day);
  }
  if (range) {
    snap.years = calendar_year_marks(calendar, range->first, range->second, 80);
    if (bundle.secondary)
      snap.second_years = calendar_year_marks(*bundle.secondary, range->first, range->second, 80);
  }
  std::set<std::int64_t> month_years;
  for (const TimelineItem& item : snap.items) {
    if (month_years.size() >= 40) break;
    if (item.start.precision < DatePrecision::month) continue;
    if (auto first = calendar_year_start(calendar, calendar_date_from_fixed(calendar, item.start.day).year))
      month_years.insert(*first);
  }
  for (std::int64_t first : month_years)
    for (TimelineMark& m : calendar_month_marks(calendar, first)) snap.months.push_back(std::move(m));

  snap.calendar = bundle.primary_config;
  snap.secondary = bundle.secondary_config;
  snap.hours_per_day = calendar_hours_per_day(calendar);
  snap.avg_year_days = calendar_mean_year(calendar);
  snap.month_names = calendar_month_name_list(calendar);
  snap.era_names = calendar_era_picker_names(calendar);
  return snap;
}

}  // namespace vorin
