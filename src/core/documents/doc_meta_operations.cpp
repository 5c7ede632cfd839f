/*
 * Sets a node's metadata like a plain patch, but first widens the patch with story-date fields
 * worked out from the project's primary calendar. The widened patch is what gets written, after
 * which the node is reloaded and its view returned.
 */
#include "core/documents/doc_meta_operations.hpp"

#include "core/calendars/calendar_bundle.hpp"
#include "core/calendars/story_date_fields.hpp"
#include "core/documents/doc_load.hpp"
#include "core/documents/node_meta_rewrite.hpp"
#include "core/project/locked_operation.hpp"

namespace vorin {
namespace {

// The patch with the story-date fields that follow from a new sort key or date text.
Result<MetaPatch> with_story_dates(const ProjectState& state, std::string_view id, const MetaPatch& patch) {
  // Comes before the test for custom fields, so a failed lookup is returned even for a patch that
  // has none.
  const StoredNode* node = TRY(store_find_node(state.store, id));
  if (!patch.meta) return patch;
  const Calendar calendar =
      timeline_calendars_info(state.config, timeline_label_lang(state.timeline_lang, state.config)).primary;
  auto extended = extend_story_date_patch(calendar, node->meta().meta, *patch.meta);
  if (!extended) return patch;
  // The caller's patch is const and stays as it was; just the copy gets the extended fields.
  MetaPatch out = patch;
  out.meta = std::move(extended);
  return out;
}

}  // namespace

Result<DocMeta> doc_set_meta_locked(ProjectState& state, std::string_view id, const MetaPatch& patch) {
  // Computed before the rewrite, since the extension compares against the custom fields still in
  // the store.
  const MetaPatch effective = TRY(with_story_dates(state, id, patch));
  TRY(rewrite_node_meta(state, id, [&](DocMeta& meta) { apply_patch_to_meta(meta, effective); }));
  TRY(node_reload(state, id));
  const StoredNode* node = TRY(store_find_node(state.store, id));
  return doc_meta_view(*node);
}

Result<DocMeta> doc_set_meta(OpenProject& project, std::string_view id, const MetaPatch& patch) {
  return run_locked_doc_operation(project, id,
                              [&](ProjectState& state) { return doc_set_meta_locked(state, id, patch); });
}

}  // namespace vorin
