/*
 * Runs reconcile_tree on an open project and swaps its result into the state, giving the old store
 * back so that the two can be compared. The steps meet in `rescan_pending`: a failed pass or one
 * that asks to look again sets it, and project_poll_changes and project_find_node rescan only
 * while it is set.
 */
#include "core/project/project_rescan.hpp"

#include "base/log_line.hpp"
#include "core/events/change_payloads.hpp"
#include "core/project/project_file.hpp"
#include "core/project/project_hooks.hpp"
#include "core/project/project_log_text.hpp"
#include "core/project/reconcile.hpp"
#include "core/project/store_diff.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {

std::optional<NodeStore> project_rescan(ProjectState& state) {
  // Whatever the pass finds (or the change before it left), any document may differ.
  project_forget_changed_docs(state);
  auto result = reconcile_tree(state.files, state.clock->now_system(), &state.store, {}, &state.rescan_memo);
  if (!result.ok()) {
    log_line("rescan failed, keeping the current view: " + app_error_text(state.files, result.error()));
    state.rescan_pending = true;
    return std::nullopt;
  }
  state.rescan_pending = result.value().look_again;
  state.unreadable_files = std::move(result.value().unreadable);
  ++state.tree_generation;
  // The pass has read the old store through a pointer, so it is moved out only now.
  // store_carry_kept_tree needs both stores, hence the new one goes in first.
  NodeStore old = std::move(state.store);
  state.store = std::move(result.value().store);
  store_carry_kept_tree(state.store, old);
  state.rescan_memo = std::move(result.value().memo);
  return old;
}

std::vector<ExternalChange> project_rescan_and_diff(ProjectState& state) {
  auto old = project_rescan(state);
  // An empty list can thus also mean that the pass failed, not that nothing changed.
  if (!old) return {};
  return diff_store_snapshots(*old, state.store);
}

ProjectEvent external_change_event(const ExternalChange& change) {
  return ProjectEvent::of<ProjectEventKind::ExternalChange>(change);
}

std::vector<ProjectEvent> project_poll_changes(ProjectState& state) {
  if (!state.rescan_pending) return {};
  std::vector<ProjectEvent> events;
  for (const ExternalChange& change : project_rescan_and_diff(state)) events.push_back(external_change_event(change));
  // Runs even when the rescan failed, and before the queue is taken, so that events it queues
  // leave in the same step.
  end_project_operation(state, OperationEnd{ChangeReach::Project});
  for (ProjectEvent& event : take_project_events(state)) events.push_back(std::move(event));
  return events;
}

Result<const StoredNode*> project_find_node(ProjectState& state, std::string_view id) {
  // A known id costs no rescan. A failed rescan is ignored, as the lookup then answers from the
  // store that was kept. Do not hold the pointer across a rescan, which replaces the store.
  if (state.rescan_pending && !state.store.nodes.count(std::string(id))) (void)project_rescan(state);
  return store_find_node(state.store, id);
}

Result<bool> project_reload_config(ProjectState& state) {
  std::string text = TRY(project_files_read(state.files, kProjectFileName));
  ProjectConfig config = TRY(read_project_file(state.files.root.string(), text));
  // Compared before the move replaces the old settings. A read or parse failure has returned by
  // now with the old settings still in place.
  bool changed = !(config == state.config);
  state.config = std::move(config);
  return changed;
}

}  // namespace vorin
