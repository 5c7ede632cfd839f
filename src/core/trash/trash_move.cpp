/*
 * Moves a binder node into the trash folder and back, as operations run under the project's lock.
 * Both ways keep one order: check the node, pick a free name, rename on disk, write the node's
 * mark and the folder's order, and only then record the move in the store. Because the store
 * follows last, a failed mark or order write is answered by renaming back and rescanning. A folder
 * ends with a full rescan, any other node with one limited to the touched folder.
 */
#include "core/trash/trash_operations.hpp"

#include <algorithm>
#include <functional>

#include "core/binder/binder_places.hpp"
#include "core/binder/codex_kind_folder.hpp"
#include "core/binder/file_names.hpp"
#include "core/editing/folder_order.hpp"
#include "core/project/locked_operation.hpp"
#include "core/editing/node_meta_rewrite.hpp"
#include "core/project/project_rescan.hpp"
#include "core/project/touched_rescan.hpp"
#include "core/trash/trash_paths.hpp"

namespace vorin {

namespace {

// A free name for the node's file in the folder.
Result<std::string> free_path_in(ProjectState& state, const StoredNode& node, std::string_view folder) {
  // The new name avoids those taken in the folder, so nodes with equal file names from different
  // folders can lie in the trash together.
  const auto [stem, extension] = split_node_file_name(node.path, node.is_folder());
  const std::vector<std::string> names = TRY(project_files_taken_names(state.files, folder));
  return join_rel_path(folder, free_file_name(stem, extension, names));
}

Status ensure_folder(ProjectState& state, std::string_view folder) {
  const auto entry = TRY(project_files_stat(state.files, folder));
  if (!entry) TRY(project_files_create_dir_all(state.files, folder));
  return {};
}

// After the rename: the file's `trashed_from` made `mark` and the folder's order
// written; where the order cannot be written the mark goes back to `before`. `staged`
// is told once the folder file's new bytes wait beside it.
Status mark_and_order(ProjectState& state, std::string_view id, const std::string& path,
                      const std::optional<std::string>& mark, const std::optional<std::string>& before,
                      const std::string& folder_id, const std::vector<std::string>& list, TouchedFolders* touched,
                      const std::function<void()>& staged = {}) {
  // The path is passed in because the store still has the node at its old place until both writes
  // are done.
  TRY(rewrite_node_meta_at(state, id, path, [&](DocMeta& meta) { meta.trashed_from = mark; }));
  auto listed = folder_order_write(state, folder_id, list, touched, staged);
  // Trashing calls this with the parent's id as `mark` and none as `before`, restoring the other
  // way round. The undo's own result is dropped so that the order's error is the one answered.
  if (!listed.ok()) (void)rewrite_node_meta_at(state, id, path, [&](DocMeta& meta) { meta.trashed_from = before; });
  return listed;
}

// A change that failed after its rename: the file goes back and the project is read
// again, so the error answered changed nothing.
AppError put_back(ProjectState& state, const std::string& moved_to, const std::string& moved_from, AppError failure) {
  (void)project_files_rename(state.files, moved_to, moved_from);
  (void)project_rescan(state);
  // Errors of the undo are dropped as well; the caller gets the failure that started it.
  return failure;
}

Result<BinderTree> node_trash_locked(ProjectState& state, std::string_view id) {
  if (id == state.store.root_id) return AppError::invalid("the manuscript root cannot be trashed");
  const StoredNode* node = TRY(store_find_node(state.store, id));
  if (node->in_trash) return AppError::invalid(std::string(id) + " is already in the trash");
  if (is_codex_folder(*node)) return AppError::invalid("Codex folders cannot be trashed");
  if (is_research_node(*node)) return AppError::invalid("research notes aren't trashed: use research_remove");
  if (!node->parent) return AppError::invalid(std::string(id) + " has no parent");
  // A copy, because store_set_parent clears the node's parent below while this id is still needed
  // for the child list and the mark.
  const std::string parent_id = *node->parent;
  const std::string old_path = node->path;
  TRY(ensure_folder(state, kTrashFolder));
  const std::string new_path = TRY(free_path_in(state, *node, kTrashFolder));
  const StoredNode* parent = TRY(store_find_node(state.store, parent_id));
  // Built aside and given to both the order write and the store, so the two agree: children a, b,
  // c with b trashed give a, c.
  std::vector<std::string> parent_list = parent->children;
  parent_list.erase(std::remove(parent_list.begin(), parent_list.end(), id), parent_list.end());

  const bool trashes_a_folder = node->is_folder();
  TRY(project_files_rename(state.files, old_path, new_path));
  // Only the folder file is left to write in the folder it left: listed while it is
  // flushed. (A folder trashed sends the rescan through every folder.)
  TouchedListings listings;
  TouchedFolders touched{{parent_id}, true};
  // Only a pointer, so `listings` must live until project_rescan_touched has run.
  touched.listings = &listings;
  const auto list_ahead = [&] {
    if (!trashes_a_folder) listings.start(state, {parent_id});
  };
  // The mark is the parent's id, which node_restore_locked reads as the way back.
  if (auto done = mark_and_order(state, id, new_path, parent_id, std::nullopt, parent_id, parent_list, &touched,
                                 list_ahead);
      !done.ok()) {
    return put_back(state, new_path, old_path, std::move(done).error());
  }

  // The disk is done from here on, and the store is brought to the same state. Returning through
  // put_back after this point would need the store undone too.
  store_move_subtree_paths(state.store, id, new_path, true);
  // A trashed top-level node has no parent in the store; it is found through trash_roots instead.
  store_set_parent(state.store, id, std::nullopt);
  store_set_children(state.store, parent_id, parent_list);
  StoredNode* trashed = TRY(store_find_mutable_node(state.store, id));
  trashed->meta().trashed_from = parent_id;
  if (trashed->is_folder()) {
    (void)project_rescan(state);  // everything below it has a new path
  } else {
    // The check keeps an id from being listed twice. For a folder this list is left to the full
    // rescan.
    if (std::find(state.store.trash_roots.begin(), state.store.trash_roots.end(), id) == state.store.trash_roots.end()) {
      state.store.trash_roots.push_back(std::string(id));
    }
    project_rescan_touched(state, touched);
  }
  return store_binder_tree(state.store);
}

Result<BinderTree> node_restore_locked(ProjectState& state, std::string_view id) {
  const auto& roots = state.store.trash_roots;
  if (std::find(roots.begin(), roots.end(), id) == roots.end()) {
    // Looked up first, so an unknown id gets the lookup's own error and not the message below.
    TRY(store_find_node(state.store, id));
    return AppError::invalid(std::string(id) + " is not a top-level trash item");
  }
  const std::optional<std::string> from = TRY(store_find_node(state.store, id))->meta().trashed_from;
  // The recorded folder can't be used. If its id reads as the tag of a custom Codex kind, that
  // kind's folder is created again and a rescan follows, so the second lookup below may find it.
  if (from && !store_find_parent_folder(state.store, *from).ok()) {
    const auto kind = parse_codex_kind_tag(*from);
    if (kind && kind->kind == CodexKind::Custom) {
      TRY(project_files_create_dir_all(state.files, codex_kind_folder(*kind)));
      (void)project_rescan(state);
    }
  }
  std::string destination_id = state.store.root_id;
  if (from && store_find_parent_folder(state.store, *from).ok()) destination_id = *from;
  const StoredNode* destination = TRY(store_find_node(state.store, destination_id));
  const std::string destination_path = destination->path;
  TRY(ensure_folder(state, destination_path));
  // Looked up only now, since a pointer taken before the possible rescan above might not survive
  // it.
  const StoredNode* node = TRY(store_find_node(state.store, id));
  const std::string new_path = TRY(free_path_in(state, *node, destination_path));
  std::vector<std::string> list = destination->children;
  // Only the folder was recorded, not the position, so the node goes to the end: children a, c
  // with b restored give a, c, b.
  list.push_back(std::string(id));

  const std::string old_path = node->path;
  TRY(project_files_rename(state.files, old_path, new_path));
  // The reverse of trashing: the mark is cleared, and set to `from` again if the order can't be
  // written.
  if (auto done = mark_and_order(state, id, new_path, std::nullopt, from, destination_id, list, nullptr); !done.ok()) {
    return put_back(state, new_path, old_path, std::move(done).error());
  }

  // As in trashing, the store changes only after both disk writes succeeded.
  store_move_subtree_paths(state.store, id, new_path, false);
  store_set_parent(state.store, id, destination_id);
  store_set_children(state.store, destination_id, list);
  TRY(store_find_mutable_node(state.store, id))->meta().trashed_from.reset();
  state.store.trash_roots.erase(std::remove(state.store.trash_roots.begin(), state.store.trash_roots.end(), id),
                                state.store.trash_roots.end());
  if (TRY(store_find_node(state.store, id))->is_folder()) {
    (void)project_rescan(state);  // everything below it has a new path
  } else {
    project_rescan_touched(state, TouchedFolders{{destination_id}, true});
  }
  return store_binder_tree(state.store);
}

}  // namespace

Result<BinderTree> node_trash(OpenProject& project, std::string_view id) {
  return run_locked_operation(project, ChangeReach::Binder,
                              [&](ProjectState& state) { return node_trash_locked(state, id); });
}

Result<BinderTree> node_restore(OpenProject& project, std::string_view id) {
  return run_locked_operation(project, ChangeReach::Binder,
                              [&](ProjectState& state) { return node_restore_locked(state, id); });
}

}  // namespace vorin
