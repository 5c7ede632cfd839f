/*
 * Applies timeline edits to a manuscript scene or a codex entry. Each command runs under the
 * project lock, gathers its changes in `queued`, checks them against the stored dates and hands
 * them over in a single doc_set_meta_locked call, so a patch refused by these checks writes
 * nothing. A date field left out of a patch keeps its key, a null or blank one queues a null, and
 * a text must parse. The wrapper then ends the operation and answers with a new snapshot.
 */
#include "core/timeline/story_date_operations.hpp"

#include <algorithm>

#include "core/binder/node_store.hpp"
#include "core/calendars/calendar_bundle.hpp"
#include "core/calendars/story_date_reader.hpp"
#include "core/calendars/story_sort.hpp"
#include "core/calendars/stored_when.hpp"
#include "core/codex/codex_index_operations.hpp"
#include "core/editing/doc_meta_operations.hpp"
#include "core/project/locked_operation.hpp"
#include "core/project/project_state.hpp"
#include "core/values/mapping_text.hpp"
#include "core/timeline/timeline_event_operations.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

Calendar calendar_of(const ProjectState& state) {
  return timeline_calendars_info(state.config, timeline_label_lang(state.timeline_lang, state.config)).primary;
}

// The text of a patch value: none for null or blank.
std::optional<std::string> given_text(const std::optional<std::string>& value) {
  if (!value || trim_white_space(*value).empty()) return std::nullopt;
  return value;
}

// Tested after cleaning, so a list that cleans down to nothing is null too.
PlainValue text_list_value(const std::vector<std::string>& texts) {
  const std::vector<std::string> cleaned = clean_text_list(texts);
  if (cleaned.empty()) return nullptr;
  return PlainValue(cleaned);
}

// None both for a missing text and for one that does not parse, so an unreadable stored date
// counts as absent instead of failing the command.
std::optional<StoryInstant> stored_instant(const Calendar& calendar, const PlainMap& mapping, std::string_view key) {
  const auto text = mapping_get_text(mapping, key);
  return text ? parse_when_lenient(calendar, *text) : std::nullopt;
}

// The command's work, then the features' after-operation work (the mentions or
// the codex refreshed) and the snapshot built, all under one hold of the project lock.
template <class Op>
Result<TimelineSnapshot> run_story_date_command(OpenProject& project, const std::string& id, Op&& op) {
  return run_locked_doc_operation(project, id, [&](ProjectState& state) -> Result<TimelineSnapshot> {
    // Taken before the work, so that the comparison below can tell whether the tree changed.
    const auto generation = state.tree_generation;
    // A failure returns here, before the after-operation work and the snapshot.
    TRY(op(state));
    end_project_operation(state, OperationEnd{ChangeReach::Document, id, state.tree_generation != generation});
    return build_timeline_snapshot(state);
  });
}

}  // namespace

Result<TimelineSnapshot> timeline_scene_set(OpenProject& project, const std::string& id,
                                            const TimelineScenePatch& patch) {
  return run_story_date_command(project, id, [&](ProjectState& state) -> Status {
    const std::vector<std::string> scenes = store_manuscript_doc_ids(state.store);
    if (std::find(scenes.begin(), scenes.end(), id) == scenes.end())
      return AppError::invalid(id + " is not a scene in the manuscript");
    const Calendar calendar = calendar_of(state);
    const StoredNode* node = TRY(store_find_node(state.store, id));
    const PlainMap& front = node->meta().meta;
    // Holds the start that will apply after the patch: the stored one until `when` replaces or
    // clears it. The end is checked against this value.
    std::optional<StoryInstant> start = stored_instant(calendar, front, "when");
    PlainMap queued;
    if (patch.when) {
      if (const auto text = given_text(*patch.when)) {
        const StoryInstant instant = TRY(parse_when_text(calendar, *text));
        // All three keys come from one instant, so they cannot disagree.
        queued["when"] = format_stored_when(instant);
        queued["story_date"] = format_when(calendar, instant);
        queued["story_sort"] = format_story_sort(instant);
        start = instant;
      } else {
        // The end goes together with the start. If the same patch also gives an end, the reset
        // `start` makes it fail below.
        for (const char* key : {"when", "when_end", "story_date", "story_sort"}) queued[key] = nullptr;
        start.reset();
      }
    }
    if (!patch.when_end) {
      // With the end left alone, only a new start can break the order: a stored end on day 5
      // refuses a start moved to day 7. A stored end that cannot be read is passed over.
      if (patch.when && start)
        if (const auto end = stored_instant(calendar, front, "when_end"); end && end_before_start(*start, *end))
          return AppError::invalid("the end comes before the start");
    } else if (const auto text = given_text(*patch.when_end)) {
      if (!start) return AppError::invalid("set the start before the end");
      StoryInstant end = TRY(parse_when_text(calendar, *text));
      // Cleared before both the comparison and the formatting, so the stored end does not carry
      // it.
      end.circa = false;
      if (end_before_start(*start, end)) return AppError::invalid("the end comes before the start");
      queued["when_end"] = format_stored_when(end);
    } else {
      queued["when_end"] = nullptr;
    }
    // False is queued as null, not as a stored false.
    if (patch.is_memory) queued["is_memory"] = *patch.is_memory ? PlainValue(true) : PlainValue(nullptr);
    if (patch.participants) queued["participants"] = text_list_value(*patch.participants);
    if (patch.plotlines) queued["plotlines"] = text_list_value(*patch.plotlines);
    if (patch.location) {
      const auto location = TRY(timeline_text_limit(*patch.location));
      queued["location"] = location ? PlainValue(*location) : PlainValue(nullptr);
    }
    MetaPatch meta_patch;
    // The synopsis has its own place in the patch, outside `queued`, which is why the next line
    // tests both.
    if (patch.synopsis) meta_patch.synopsis = TRY(timeline_text_limit(*patch.synopsis));
    // An empty patch writes nothing but still succeeds, and the caller gets a snapshot.
    if (queued.empty() && !patch.synopsis) return {};
    if (!queued.empty()) meta_patch.meta = std::move(queued);
    TRY(doc_set_meta_locked(state, id, meta_patch));
    return {};
  });
}

Result<TimelineSnapshot> timeline_codex_set(OpenProject& project, const std::string& id,
                                            const TimelineCodexPatch& patch) {
  return run_story_date_command(project, id, [&](ProjectState& state) -> Status {
    auto found = find_codex_entry(state, id);
    if (!found) return AppError::not_found("codex entry " + id);
    const CodexEntry& entry = *found;
    const Calendar calendar = calendar_of(state);
    PlainMap queued;
    // Pointers to the patch fields let one loop treat the four dates alike.
    const std::pair<const char*, const std::optional<std::optional<std::string>>*> keys[] = {
        {"born", &patch.born}, {"died", &patch.died}, {"date", &patch.date}, {"date_end", &patch.date_end}};
    for (const auto& [key, value] : keys) {
      if (!*value) continue;
      const std::string_view name = key;
      // Comes before the value is looked at, so even clearing these keys is refused for other
      // kinds.
      if ((name == "born" || name == "died") && entry.kind != CodexKind::Character)
        return AppError::invalid("only characters are born and die");
      if (const auto text = given_text(**value)) {
        queued[key] = format_stored_when(TRY(parse_when_text(calendar, *text)));
      } else {
        queued[key] = nullptr;
      }
    }
    if (queued.empty()) return {};
    // A key's value after the change: the queued one, else the entry's own.
    auto effective = [&](const std::string& key) -> std::optional<StoryInstant> {
      // A queued null means a cleared key and gives no date; it must not fall back to the stored
      // one, or clearing "died" while moving "born" could be refused for the old death.
      if (const auto it = queued.find(key); it != queued.end())
        return it->second.is_string() ? parse_when_lenient(calendar, it->second.get<std::string>()) : std::nullopt;
      return stored_instant(calendar, entry.meta, key);
    };
    // Checked only once all keys are queued. With 1900 and 1950 stored, a patch to 1960 and 1990
    // passes, though 1960 alone would clash with the stored 1950.
    const std::tuple<std::string, std::string, const char*> pairs[] = {
        {"born", "died", "death comes before birth"}, {"date", "date_end", "the end comes before the start"}};
    for (const auto& [first, second, message] : pairs) {
      // An untouched pair is not checked, so a wrong order already stored there does not block
      // other edits.
      if (!queued.contains(first) && !queued.contains(second)) continue;
      const auto from = effective(first);
      const auto to = effective(second);
      // One date without its partner passes.
      if (from && to && end_before_start(*from, *to)) return AppError::invalid(message);
    }
    MetaPatch meta_patch;
    meta_patch.meta = std::move(queued);
    TRY(doc_set_meta_locked(state, entry.id, meta_patch));
    return {};
  });
}

}  // namespace vorin
