/*
 * Ties the codex index to the open project by adding callbacks to a ProjectHooks. Opening builds
 * the index, and each operation that ends refreshes it as far as the reach it reports. Notes of
 * changed documents gather in the index between refreshes, and the events it has queued are moved
 * out when the project takes its events. Two further hooks supply the kind list and an entry's
 * front matter.
 */
#include "core/codex/codex_hooks.hpp"

#include "base/log_line.hpp"
#include "core/codex/codex_entry_writer.hpp"
#include "core/codex/codex_index.hpp"
#include "core/codex/codex_kind_list.hpp"
#include "core/codex/codex_refresh.hpp"
#include "core/project/project_info.hpp"
#include "core/project/project_log_text.hpp"

namespace vorin {

namespace {

// Only ChangeReach::Project passes true to refresh_codex_index; ProjectAnswered passes false, as
// opening does, and otherwise gets the same refresh.
void refresh_after_operation(ProjectState& state, const OperationEnd& end) {
  switch (end.reach) {
    case ChangeReach::Binder:
      refresh_codex_after_binder_change(state);
      return;
    case ChangeReach::Document:
      refresh_after_doc_operation(state, end.doc_id, end.rescanned);
      return;
    case ChangeReach::Project:
    case ChangeReach::ProjectAnswered:
      refresh_codex_index(state, end.reach == ChangeReach::Project);
      return;
  }
}

// The kinds of the project's snapshot: those the project file declares and those its folders hold.
void read_codex_kinds_into(ProjectState& state, ProjectInfo& info) {
  auto kinds = project_codex_kind_list(state.config, state.files);
  if (kinds.ok()) {
    info.codex_kinds = std::move(kinds).value();
  } else {
    // Folders that can't be listed don't fail the snapshot: the kinds the project file declares
    // are still given, without those known only from folders.
    log_line("codex kinds not listed: " + app_error_text(state.files, kinds.error()));
    info.codex_kinds = read_codex_kinds(state.config);
  }
}

}  // namespace

void register_codex_hooks(ProjectHooks& hooks) {
  // Opening sends no change events: the project's load drops those queued here.
  hooks.opened.push_back([](ProjectState& state) { refresh_codex_index(state, false); });
  hooks.operation_ended.push_back(refresh_after_operation);
  hooks.take_events.push_back([](ProjectState& state, std::vector<ProjectEvent>& events) {
    for (ProjectEvent& event : codex_index_take_events(codex_index_of(state))) events.push_back(std::move(event));
  });
  hooks.doc_changed.push_back(
      [](ProjectState& state, std::string_view id) { codex_note_changed_doc(codex_index_of(state), id); });
  hooks.docs_changed.push_back([](ProjectState& state) { codex_forget_changed_docs(codex_index_of(state)); });
  hooks.info_read.push_back(read_codex_kinds_into);
  hooks.entry_front_matter.push_back(
      [](const DocMeta& meta, CodexKind kind, std::string_view fallback_title) -> std::optional<std::string> {
        return render_codex_entry(meta, kind, fallback_title);
      });
}

}  // namespace vorin
