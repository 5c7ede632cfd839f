/*
 * Removes trashed nodes for good, one by id or all of them. The public calls wrap the project's
 * history and pass it to trash_delete_or_empty, which picks the targets, has the history make a
 * checkpoint, turns the head version's paths into a policy and then walks each target on disk. A
 * file the policy doesn't let go is moved to a dated kept folder, and DeleteRun records what was
 * done so that a stop midway can be told. The history lock is held throughout, but the project
 * lock is released while the checkpoint is made. A rescan follows the delete before the answer's
 * tree is built.
 */
#include <algorithm>
#include <set>

#include "core/project/open_project.hpp"
#include "base/log_line.hpp"
#include "core/assets/asset_ref_counts.hpp"
#include "core/binder/file_names.hpp"
#include "core/codex/codex_after_edit.hpp"
#include "core/stats/project_flush.hpp"
#include "core/project/project_log_text.hpp"
#include "core/project/project_rescan.hpp"
#include "core/trash/kept_copy.hpp"
#include "core/trash/trash_operations.hpp"
#include "core/trash/trash_paths.hpp"

namespace vorin {

namespace {

// What happens to each trashed file.
struct FilePolicy {
  // Remove stays in force when there is no usable history; ask_history picks one of the other two.
  enum class Mode { Remove, KeepUnlisted, KeepAll } mode = Mode::Remove;
  // Read in KeepUnlisted only, and matched exactly against the path being deleted.
  VersionPaths listed;

  bool removes(const std::string& path) const {
    switch (mode) {
      case Mode::Remove: return true;
      case Mode::KeepUnlisted: return listed.count(path) != 0;
      case Mode::KeepAll: return false;
    }
    return false;
  }
};

struct DeleteRun {
  ProjectState& state;
  // Held by reference like the state, so the policy must outlive the run.
  const FilePolicy& policy;
  std::string kept_folder;
  std::vector<std::string> kept;
  std::size_t removed = 0;  // files, links and folders removed
};

// Counts a removal that took place.
Status count_removal(DeleteRun& run, Status removal) {
  // A failed removal isn't counted, and its status passes through unchanged so the walk still
  // stops on it.
  if (removal.ok()) ++run.removed;
  return removal;
}

// A delete that stopped midway cannot put back what it removed: the answer says what it did.
AppError stopped_delete_error(const DeleteRun& run, std::string_view path, const AppError& error) {
  // Nothing was changed yet, so the plain error is enough. With 3 removed and 1 kept, the text
  // starts "the trash was emptied in part: 3 removed, 1 kept in".
  if (run.removed == 0 && run.kept.empty()) return error;
  std::string text = "the trash was emptied in part: " + std::to_string(run.removed) + " removed";
  if (!run.kept.empty()) {
    text += ", " + std::to_string(run.kept.size()) + " kept in " + project_files_display_path(run.kept_folder);
  }
  return AppError::retry(text + "; stopped at " + project_files_display_path(path) + ": " + error.display());
}

Status check_trash_delete_target(const NodeStore& store, std::string_view id) {
  const StoredNode* node = TRY(store_find_node(store, id));
  if (node->id == store.root_id || !node->in_trash) return AppError::invalid(std::string(id) + " is not in the trash");
  if (std::find(store.trash_roots.begin(), store.trash_roots.end(), id) == store.trash_roots.end())
    return AppError::invalid(std::string(id) + " is inside a trashed folder: delete the folder");
  return {};
}

void collect_trash_files(const NodeStore& store, const std::string& id, std::vector<std::string>& out) {
  // Added before the lookup, so an id the store doesn't know is still listed, only without
  // descendants.
  out.push_back(id);
  const auto found = store.nodes.find(id);
  if (found == store.nodes.end()) return;
  for (const std::string& child : found->second.children) collect_trash_files(store, child, out);
}

// Walks the disk and not the store, so entries that have no node are handled too. A folder is
// emptied by recursion and then removed; each level checks its own path, and the first error ends
// the walk.
Status delete_trash_path(DeleteRun& run, const std::string& path) {
  TRY(check_trash_path(path));
  ProjectFiles& files = run.state.files;
  // Tested before the stat and removed as a link, so the walk doesn't go down into a linked
  // folder. The policy isn't asked about links.
  if (TRY(project_files_is_link(files, path))) return count_removal(run, project_files_remove_link(files, path));
  const auto entry = TRY(project_files_stat(files, path));
  // A path that is already gone is a success, but not a counted removal.
  if (!entry) return {};
  if (entry->is_dir) {
    // With "_folder.yaml" last, a delete that stops on another entry leaves the folder's own file
    // beside what remains.
    for (const std::string& name : delete_order(TRY(project_files_list_names(files, path))))
      TRY(delete_trash_path(run, path + "/" + name));
    return count_removal(run, project_files_remove_dir(files, path));
  }
  if (run.policy.removes(path)) return count_removal(run, project_files_remove_file(files, path));
  const std::string kept = TRY(move_to_kept(files, path, kept_place(path, run.kept_folder)));
  log_line(project_files_name_key(files, path) + " isn't in History: kept as " +
           project_files_name_key(files, kept));
  run.kept.push_back(kept);
  return {};
}

// Asks the history for its checkpoint and decides what becomes of the files.
Result<FilePolicy> ask_history(HistoryContext& context, DeleteHistory& history, std::optional<Version>& checkpoint) {
  {
    // The flush comes before the checkpoint, in a scope of its own so that the project lock is
    // free again when the history is asked.
    ProjectGuard state = history_project_lock(context);
    project_flush_due(*state);
  }
  checkpoint = TRY(history.checkpoint_before_delete());
  FilePolicy policy;
  // Whether a checkpoint was made decides how an unreadable head counts: after a new version it is
  // an error, otherwise `held` is empty and the mode becomes KeepAll.
  auto held = TRY(history_held_paths(history, checkpoint.has_value(), "trash delete"));
  if (held) {
    policy.mode = FilePolicy::Mode::KeepUnlisted;
    policy.listed = std::move(*held);
  } else {
    // No list of what the history holds: nothing is removed without a copy.
    policy.mode = FilePolicy::Mode::KeepAll;
  }
  return policy;
}

}  // namespace

Result<TrashDeleted> trash_delete_or_empty(HistoryContext& context, DeleteHistory* history,
                                           const std::optional<std::string>& id) {
  // Taken before the project lock and kept to the end; the project lock is always taken inside it
  // here.
  HistoryGuard history_lock(context);
  if (history != nullptr && !history->usable()) history = nullptr;
  std::vector<std::string> targets;
  {
    ProjectGuard state = history_project_lock(context);
    if (id) {
      TRY(check_trash_delete_target(state->store, *id));
      targets.push_back(*id);
    } else {
      targets = state->store.trash_roots;
    }
    // Answered before the history is asked, so emptying an empty trash makes no checkpoint.
    if (targets.empty()) return TrashDeleted{{}, std::nullopt, {}, {}, store_binder_tree(state->store)};
  }

  TrashDeleted result;
  FilePolicy policy;
  if (history != nullptr) policy = TRY(ask_history(context, *history, result.checkpoint));
  // Worked out once, so all files kept by this run share one dated folder.
  const std::string kept_folder = kept_folder_for(context.clock->now_local());  // the history lock is held

  // The project lock was free since the targets were chosen, so their ids are looked up again
  // below and a missing one is skipped.
  ProjectGuard state = history_project_lock(context);
  DeleteRun run{*state, policy, kept_folder, {}};
  for (const std::string& target : targets) collect_trash_files(state->store, target, result.removed);
  // Pictures the deleted documents used: they may be left without any user.
  std::set<std::string> candidates;
  for (const std::string& removed : result.removed) {
    const auto node = state->store.nodes.find(removed);
    if (node == state->store.nodes.end()) continue;
    const DocData* doc = node->second.doc();
    if (doc == nullptr) continue;
    const auto portrait = doc->meta.kept.find("portrait");
    const AssetRefSource source{node->second.path, doc->body,
                                portrait == doc->meta.kept.end() ? nullptr : &portrait->second};
    // The set offers a picture used by two deleted documents only once.
    for (std::string& path : document_asset_paths(source)) candidates.insert(std::move(path));
  }
  for (const std::string& target : targets) {
    const auto found = state->store.nodes.find(target);
    if (found == state->store.nodes.end()) continue;
    // A copy, because the path is still needed after the rescan in the error branch, which may
    // replace the node.
    const std::string path = found->second.path;
    if (auto deleted = delete_trash_path(run, path); !deleted.ok()) {
      log_line("trash delete stopped at " + project_files_name_key(state->files, path) + ": " +
               app_error_text(state->files, deleted.error()));
      (void)project_rescan(*state);
      return stopped_delete_error(run, path, deleted.error());
    }
  }
  (void)project_rescan(*state);
  // Counted after the rescan, so that the deleted documents no longer hold on to their pictures.
  const AssetRefCounts counts = asset_ref_counts(*state);
  for (const std::string& path : candidates) {
    if (asset_ref_count(counts, path) != 0) continue;
    // A failed stat only leaves the picture out of the list; the delete itself is already done.
    auto entry = project_files_stat(state->files, path);
    if (entry.ok() && entry.value().has_value()) result.unused_assets.push_back(path);
  }
  result.kept = std::move(run.kept);
  result.tree = store_binder_tree(state->store);
  return result;
}

namespace {

Result<TrashDeleted> delete_from_trash(OpenProject& project, const std::optional<std::string>& id) {
  VersionDeleteHistory history(*project.history);
  auto result = trash_delete_or_empty(*project.history, &history, id);
  refresh_codex_after_edit(project);
  return result;
}

}  // namespace

Result<TrashDeleted> trash_delete(OpenProject& project, const std::string& id) { return delete_from_trash(project, id); }

Result<TrashDeleted> trash_empty(OpenProject& project) { return delete_from_trash(project, std::nullopt); }

}  // namespace vorin
