/*
 * Lists, reads, compares and acknowledges conflicts under the project lock, which is taken before
 * the instance is checked. Lists are rebuilt from the store's files on each call, while the
 * counter and the set of compared ids live in ProjectState. Comparing feeds that set, which a
 * later choice made without a revision consults.
 */
#include "core/conflicts/conflict_operations.hpp"

#include <algorithm>

#include "core/binder/file_names.hpp"
#include "core/conflicts/conflict_arrival.hpp"
#include "core/conflicts/conflict_listing.hpp"
#include "core/conflicts/conflict_refusal.hpp"
#include "core/conflicts/conflict_store_names.hpp"
#include "core/history/history_restore.hpp"
#include "core/values/content_hash.hpp"

namespace vorin {

namespace {

// The caller holds the project lock. Without a clock the offset is 0, so times taken from copy
// names are shown in UTC.
Result<ConflictList> current_list(ProjectState& state) {
  const std::int32_t offset = state.clock ? state.clock->now_local().offset_seconds : 0;
  ConflictList list;
  list.instance = state.open_context ? state.open_context->instance : std::string();
  list.sequence = state.conflict_counter;
  list.conflicts = TRY(load_conflict_state(state.files, conflict_nodes(state.store), offset));
  return list;
}

AppError unsafe_notice() { return AppError::invalid("unsafe conflict notice"); }

}  // namespace

Result<ConflictList> conflicts_open(OpenProject& project, const std::optional<std::string>& instance) {
  ProjectGuard state = project_lock(project);
  TRY(check_project_instance(*state, instance));
  return current_list(*state);
}

Result<ConflictList> conflicts_list(OpenProject& project) { return conflicts_open(project, std::nullopt); }

Result<ConflictDetail> conflict_read(OpenProject& project, const std::string& instance, std::string_view id,
                                          DiffGranularity granularity) {
  ProjectGuard state = project_lock(project);
  TRY(check_project_instance(*state, instance));
  return read_conflict_detail(TRY(compare_conflict_copy(*state, id)), granularity);
}

Result<ConflictCompare> conflict_compare(OpenProject& project, const std::string& instance, std::string_view id,
                                             DiffGranularity granularity) {
  ProjectGuard state = project_lock(project);
  TRY(check_project_instance(*state, instance));
  const ConflictCase conflict = TRY(compare_conflict_copy(*state, id));
  // Recorded only once the comparison has succeeded; from then on a choice for this id that names
  // no revision is refused as stale.
  state->compared_conflicts.insert(std::string(id));
  return conflict_compare_body(*state, instance, granularity, conflict);
}

Result<ConflictList> conflict_acknowledge(OpenProject& project, const std::string& instance, std::string_view id) {
  ProjectGuard state = project_lock(project);
  TRY(check_project_instance(*state, instance));
  ConflictList list = TRY(current_list(*state));
  auto found = std::find_if(list.conflicts.begin(), list.conflicts.end(),
                            [&](const ConflictInfo& info) { return info.id == id; });
  // An unknown id or a notice already read is no error: the list goes back unchanged and the
  // counter stays.
  if (found == list.conflicts.end() || found->notice_unread != true) return list;
  // The id becomes part of a file name, so a slash would point into another directory.
  if (id.find('/') != std::string_view::npos) return unsafe_notice();
  const std::string sidecar = join_rel_path(kConflictStore, std::string(id) + ".json");
  const std::string notice = join_rel_path(kConflictStore, notice_name(id));
  if (!TRY(is_safe_project_path(state->files, sidecar)) || !TRY(is_safe_project_path(state->files, notice)))
    return unsafe_notice();
  const std::string bytes = TRY(project_files_read_regular(state->files, sidecar));
  // The hash ties the notice to these sidecar bytes; if the sidecar changes later, the notice
  // counts as unread again.
  TRY(project_files_write_recorded(state->files, notice, content_hash(bytes)));
  ++state->conflict_counter;
  // The list in hand is patched instead of loaded again, so the flag and the new counter are both
  // set in it.
  found->notice_unread.reset();
  list.sequence = state->conflict_counter;
  return list;
}

}  // namespace vorin
