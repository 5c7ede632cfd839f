/*
 * Makes metadata patches carry the story-date fields that follow from them: registration appends
 * one hook, which looks the document up, works out the project's primary calendar and rewrites the
 * patch in place.
 */
#include "core/calendars/calendar_hooks.hpp"

#include "core/calendars/calendar_bundle.hpp"
#include "core/calendars/story_date_fields.hpp"
#include "core/documents/document_records.hpp"
#include "core/project/project_state.hpp"

namespace vorin {

namespace {

// The story-date fields that follow from a new sort key or date text.
Status add_story_dates(const ProjectState& state, std::string_view id, MetaPatch& patch) {
  const StoredNode* node = TRY(store_find_node(state.store, id));
  if (!patch.meta) return {};
  const Calendar calendar =
      timeline_calendars_info(state.config, timeline_label_lang(state.timeline_lang, state.config)).primary;
  // An empty result leaves the patch as it came.
  auto extended = extend_story_date_patch(calendar, node->meta().meta, *patch.meta);
  if (extended) patch.meta = std::move(extended);
  return {};
}

}  // namespace

// Each call appends another entry, so a second call on the same hooks would run the step twice.
void register_calendar_hooks(ProjectHooks& hooks) { hooks.meta_patch.push_back(add_story_dates); }

}  // namespace vorin
