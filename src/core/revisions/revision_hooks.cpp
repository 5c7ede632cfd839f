/*
 * Registers the callback that answers outside changes to revision files. One path that counts is
 * enough to reload all rounds, so a batch of changes leads to at most one event.
 */
#include "core/revisions/revision_hooks.hpp"

#include "base/log_line.hpp"
#include "core/files/sync_copy_names.hpp"
#include "core/project/project_log_text.hpp"
#include "core/project/project_watch.hpp"
#include "core/revisions/revision_rounds.hpp"
#include "core/revisions/round_state.hpp"

namespace vorin {

namespace {

bool revisions_changed(ProjectState& state, const std::vector<std::filesystem::path>& paths) {
  for (const auto& abs : paths) {
    auto rel = relative_under(abs, state.files.root);
    if (!rel || !path_within(rel->generic_string(), ".vorin/revisions")) continue;
    const std::string name = abs.filename().string();
    if (name.ends_with(kTmpSuffix) || is_conflict_copy_name(name) || names_folder(state, abs) ||
        is_own_change(state, abs))
      continue;
    return true;
  }
  return false;
}

}  // namespace

void register_revision_hooks(ProjectHooks& hooks) {
  hooks.outside_seen.push_back([](ProjectState& state, const OutsideChanges& changes,
                                  std::vector<ProjectEvent>& last) {
    if (!revisions_changed(state, changes.paths)) return;
    state.files.write_counter->fetch_add(1);
    // Cached states are matched by round number and round file only, so an outside edit to a
    // baseline would go unnoticed if the cache were kept.
    round_states_of(state).clear();
    auto status = revision_rounds_load(state.files);
    // When loading fails, no event goes out, but the raised counter and the emptied cache stand.
    if (status.ok()) {
      last.push_back(ProjectEvent::of<ProjectEventKind::RevisionsChanged>(status.value()));
    } else {
      log_line("revisions not listed: " + app_error_text(state.files, status.error()));
    }
  });
}

}  // namespace vorin
