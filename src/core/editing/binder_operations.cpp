/*
 * Changes the binder on disk first and in the store second, and answers with the tree the store
 * then holds. Creating, moving and renaming files share one order: checks against the store, a
 * listing of the folder for a free name, the file changes, the store updates, then a rescan. The
 * functions ending in _locked need the project lock already held; those taking an OpenProject
 * acquire it. Values needed after the store has changed are copied out of it early.
 */
#include "core/editing/binder_operations.hpp"

#include "core/binder/binder_places.hpp"
#include "core/editing/doc_load.hpp"
#include "core/documents/document.hpp"
#include "core/binder/file_names.hpp"
#include "core/binder/folder_file.hpp"
#include "core/editing/folder_order.hpp"
#include "core/project/locked_operation.hpp"
#include "core/parallel/parallel_for.hpp"
#include "core/editing/node_meta_rewrite.hpp"
#include "core/values/object_id.hpp"
#include "core/project/project_rescan.hpp"
#include "core/project/touched_rescan.hpp"
#include "core/text/nonblank_title.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {

namespace {

bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

Status check_new_meta(const MetaPatch& patch) {
  // The target is an optional inside an optional: a patch that leaves the field out and one that
  // names it without a value both pass, and only a value of 0 is refused.
  if (patch.target && *patch.target && **patch.target == 0)
    return AppError::invalid("a target must be greater than 0");
  if (patch.keywords) {
    for (const auto& keyword : *patch.keywords)
      if (is_blank(keyword)) return AppError::invalid("a keyword is blank");
  }
  for (const auto* text : {&patch.label, &patch.status}) {
    // The stars go through the loop's pointer, the outer optional and the inner one, so both
    // optionals are tested before the text is read. An empty string trims to nothing and is
    // refused like one of spaces.
    if (*text && **text && is_blank(***text)) return AppError::invalid("a label or status is blank");
  }
  if (patch.meta) {
    for (const auto& [key, value] : *patch.meta)
      if (is_blank(key)) return AppError::invalid("a meta key is blank");
  }
  return {};
}

// The tree an operation on the node answers. A node its operation left out
// of the tree (its file is one the project's walks skip) is an error, never
// an ok for a node that the next read cannot find.
// Codex entries and research notes are nodes of the store outside the tree.
Result<BinderTree> tree_holding(const ProjectState& state, std::string_view id) {
  BinderTree tree = store_binder_tree(state.store);
  const auto stored = state.store.nodes.find(std::string(id));
  bool held = stored != state.store.nodes.end();
  if (held && !is_codex_node(stored->second) && !is_research_node(stored->second) &&
      !store_is_in_binder(state.store, id)) {
    // A parent chain that doesn't say: look through the tree itself.
    held = find_node_by_id(tree.manuscript, id) != nullptr;
    for (const BinderNode& top : tree.trash) held = held || find_node_by_id(top, id) != nullptr;
  }
  if (!held) return AppError::not_found(std::string(id) + " is not in the binder after the change");
  return tree;
}

// The tree after a change to the entries of the given folders. A folder that moved or
// was renamed changed the paths of everything below it: the whole project is read again.
Result<BinderTree> rescanned_tree(ProjectState& state, std::string_view id, TouchedFolders touched) {
  const auto moved = state.store.nodes.find(std::string(id));
  // An id the store has lost is handled like a folder, since its kind can no longer be told and
  // the full reading covers both.
  if (moved == state.store.nodes.end() || moved->second.is_folder()) {
    (void)project_rescan(state);
  } else {
    project_rescan_touched(state, touched);
  }
  return tree_holding(state, id);
}

// A folder and the order its folder file held.
struct FolderOrder {
  std::string folder_id;
  std::vector<std::string> ids;
};

// A move that could not write the folder files: the file goes back where it was and the
// order already written is put back, and the answer is the error that stopped it. Where
// that fails too, the answer says where the file is now.
Result<BinderTree> undo_move(ProjectState& state, const std::string& old_path, const std::string& new_path,
                             const std::optional<FolderOrder>& written_order, AppError error) {
  // Undone in reverse: the order first, the file second. A failed order write skips the rename
  // back, which is why the message below gives new_path as the file's place. The rescan runs
  // either way and its result is dropped, so the answer stays with the move and its undoing.
  Status undone = written_order ? folder_order_write(state, written_order->folder_id, written_order->ids) : Status();
  if (undone.ok()) undone = project_files_rename(state.files, new_path, old_path);
  (void)project_rescan(state);
  if (undone.ok()) return error;
  return AppError::retry(project_files_display_path(old_path) + " was moved to " +
                         project_files_display_path(new_path) + " but the folder files were not written (" +
                         error.display() + "), and the move could not be undone: " + undone.error().display());
}

Result<BinderTree> node_move_locked(ProjectState& state, std::string_view id, std::string_view target_id,
                                    std::uint32_t index) {
  const StoredNode* node = TRY(store_find_node(state.store, id));
  if (node->id == state.store.root_id) return AppError::invalid("the manuscript root cannot move");
  if (is_codex_node(*node)) return AppError::invalid("Codex entries move with codex_set (kind)");
  const StoredNode* target = TRY(store_find_node(state.store, target_id));
  if (is_codex_node(*target)) return AppError::invalid("Codex entries move with codex_set (kind)");
  if (is_research_node(*node) || is_research_node(*target))
    return AppError::invalid("research notes stay in research/ (research_remove)");
  if (node->in_trash) return AppError::invalid(std::string(id) + " is in the trash; restore it");
  if (!node->parent) return AppError::invalid(std::string(id) + " has no parent");
  const std::string old_parent = *node->parent;
  target = TRY(store_find_parent_folder(state.store, target_id));
  // Without this a folder could become its own ancestor: moving A into its child B would leave
  // each inside the other, cut off from the root.
  if (target->id == node->id || store_is_within(state.store, target->id, node->id))
    return AppError::invalid("cannot move a folder into itself");
  const std::vector<std::string> new_list = child_list_with(target->children, id, index);

  if (old_parent == target->id) {
    // Dropping a node where it already stands gives an equal list, and then no file is written.
    if (new_list != target->children) TRY(folder_order_write(state, old_parent, new_list));
    store_set_children(state.store, old_parent, new_list);
    // A new place in the same folder: no path changed, not even below a folder.
    project_rescan_touched(state, TouchedFolders{{old_parent}, false});
    return tree_holding(state, id);
  }

  const auto [stem, extension] = split_node_file_name(node->path, node->is_folder());
  const StoredNode* parent = TRY(store_find_node(state.store, old_parent));
  std::vector<std::string> old_list = parent->children;
  old_list.erase(std::remove(old_list.begin(), old_list.end(), id), old_list.end());
  // Copies, because store_move_subtree_paths changes the node's path and undo_move words its error
  // after a rescan. old_parent_list still holds the moved id, as the undo needs; old_list has lost
  // it.
  const std::string target_key = target->id;
  const std::string old_path = node->path;
  const std::vector<std::string> old_parent_list = parent->children;
  const bool moves_a_folder = node->is_folder();
  // The old parent must stand first: the undo below takes written > 0 to mean that this folder's
  // order is the one to put back.
  const FolderOrderChange orders[] = {{old_parent, old_list}, {target_key, new_list}};
  // The free name waits on the listing of the folder it goes to; the two folder files
  // are read and edited meanwhile.
  std::optional<Result<std::vector<std::string>>> names;
  std::optional<Result<std::vector<std::optional<FolderOrderText>>>> prepared;
  // Index 0 fills names and index 1 fills prepared, so the two runs share no result. Both are
  // checked before the rename; if both fail, the listing's error is returned.
  parallel_for(2, 2, [&](std::size_t k) {
    if (k == 0) {
      names = project_files_taken_names(state.files, target->path);
    } else {
      prepared = folder_orders_prepare(state, orders);
    }
  });
  if (!names->ok()) return std::move(*names).error();
  if (!prepared->ok()) return std::move(*prepared).error();
  const std::string new_path = join_rel_path(target->path, free_file_name(stem, extension, names->value()));
  // The move's first change on disk. A failure up to here needs no undo; a failure to write the
  // folder files after it must go through undo_move, as the file already stands at new_path.
  TRY(project_files_rename(state.files, old_path, new_path));
  // Only the folder files are left to write there: the two folders are listed while
  // they are flushed. (A folder that moves sends the rescan through every folder.)
  TouchedListings listings;
  // touched keeps its pointer to listings even after it is moved into rescanned_tree, so listings
  // has to live in this frame until the rescan is done.
  TouchedFolders touched{{old_parent, target_key}, false};
  touched.listings = &listings;
  const auto list_ahead = [&] {
    if (!moves_a_folder) listings.start(state, {old_parent, target_key});
  };
  std::size_t written = 0;
  if (auto done = folder_orders_put(state, std::move(prepared->value()), &touched, &written, list_ahead); !done.ok()) {
    std::optional<FolderOrder> put_back;
    if (written > 0) put_back = FolderOrder{old_parent, old_parent_list};
    return undo_move(state, old_path, new_path, put_back, std::move(done).error());
  }
  // The store follows only once both folder files are written. The false says the subtree is
  // outside the trash, which the in_trash refusal above ensures for the node.
  store_move_subtree_paths(state.store, id, new_path, false);
  store_set_parent(state.store, id, target_key);
  store_set_children(state.store, old_parent, old_list);
  store_set_children(state.store, target_key, new_list);
  return rescanned_tree(state, id, std::move(touched));
}

Result<BinderTree> node_rename_file_locked(ProjectState& state, std::string_view id) {
  if (id == state.store.root_id) return AppError::invalid("the manuscript folder keeps its name");
  const StoredNode* node = TRY(store_find_node(state.store, id));
  if (node->is_folder() && (is_codex_folder(*node) || is_research_node(*node)))
    return AppError::invalid("Codex and research folders keep their names");
  const std::string extension = node->is_folder() ? "" : ".md";
  const std::string current = node_file_name(*node);
  const std::string folder(split_parent(node->path).first);
  const std::string stem = file_stem_from_title(node_display_title(*node));
  if (stem + extension == current) return tree_holding(state, id);
  std::vector<std::string> names = TRY(project_files_taken_names(state.files, folder));
  // The node's own name is in the listing too. Left there it would count as taken, and the file
  // could be pushed off a name that is its own.
  names.erase(std::remove(names.begin(), names.end(), current), names.end());
  const std::string wanted = free_file_name(stem, extension, names);
  // When a sibling holds the plain name, the free name can come out as the one this file already
  // has, and nothing needs renaming.
  if (wanted == current) return tree_holding(state, id);
  const std::string new_path = join_rel_path(folder, wanted);
  const bool in_trash = node->in_trash;
  TouchedFolders touched;
  // A trashed node without a parent lies directly in the trash, so the trash is read again; one
  // inside a trashed folder has a parent, and that folder is read instead.
  if (in_trash && !node->parent) {
    touched.trash = true;
  } else if (node->parent) {
    touched.folder_ids.push_back(*node->parent);
  }
  // The parent's folder file orders its children by id, so a new file name leaves it untouched and
  // this rename is the whole change on disk.
  TRY(project_files_rename(state.files, node->path, new_path));
  store_move_subtree_paths(state.store, id, new_path, in_trash);
  return rescanned_tree(state, id, std::move(touched));
}

}  // namespace

// Takes the lock directly, without the operation frame, as nothing changes; the guard lives until
// the tree has been built.
BinderTree binder_tree(OpenProject& project) {
  ProjectGuard state = project_lock(project);
  return store_binder_tree(state->store);
}

Result<std::string> node_create_locked(ProjectState& state, const NewNode& request) {
  const std::string title = TRY(nonblank_title(request.title));
  if (request.meta) TRY(check_new_meta(*request.meta));
  const StoredNode* parent = TRY(store_find_parent_folder(state.store, request.parent));
  if (is_codex_node(*parent)) return AppError::invalid("Codex entries are made with codex_create");
  if (is_research_node(*parent)) return AppError::invalid("research notes are made with research_note_create");
  const bool folder = request.kind == NodeKind::Folder;
  std::optional<NodeStart> start;
  if (request.start) start = TRY(request.start(state, folder, title));

  const std::string id = new_object_id([&](std::string_view candidate) {
    return state.store.nodes.count(std::string(candidate)) != 0;
  });
  // Later lines win: a start whose front matter carries an id, a title and a trashed_from still
  // yields the fresh id, the requested title and no trash origin. Its other fields stay unless the
  // patch changes them.
  DocMeta meta = start ? std::move(start->front_matter) : DocMeta{};
  meta.id = id;
  meta.title = title;
  meta.trashed_from.reset();
  if (request.meta) apply_patch_to_meta(meta, *request.meta);
  const std::vector<std::string> names = TRY(project_files_taken_names(state.files, parent->path));
  const std::string stem = file_stem_from_title(title);
  const std::string parent_id = parent->id;
  const std::string parent_path = parent->path;

  StoredNode node;
  node.id = id;
  node.parent = parent_id;
  if (folder) {
    node.path = join_rel_path(parent_path, free_file_name(stem, "", names));
    TRY(project_files_create_dir_all(state.files, node.path));
    FolderFile file{meta, {}};
    TRY(project_files_write_recorded(state.files, node.path + "/_folder.yaml", write_folder_file(file)));
    node.data = FolderData{std::move(file), false};
  } else {
    node.path = join_rel_path(parent_path, free_file_name(stem, ".md", names));
    const std::string text = render_front_matter(meta) + (start ? start->body : std::string());
    // The rendered text is parsed back before it is written, so a start that breaks the document
    // is refused with no file made. The record is built from the same text, which keeps its hash
    // and metadata those of the file.
    auto parsed = read_document(text);
    if (!parsed.ok()) return AppError::invalid("the template doesn't parse: " + parsed.error().text());
    TRY(project_files_write_recorded(state.files, node.path, text));
    node.data = doc_record_with_hash(node.path, std::move(parsed.value().meta), std::string(parsed.value().split.body)).data;
  }

  const std::optional<std::size_t> index =
      request.index ? std::optional<std::size_t>(*request.index) : std::nullopt;
  const std::vector<std::string> children = child_list_with(parent->children, id, index);
  // Only the folder file is left to write there: the folder is listed while it is flushed.
  TouchedListings listings;
  TouchedFolders touched{{parent_id}, false};
  touched.listings = &listings;
  // The parent's order is written after the node's own file, so the list on disk does not name a
  // node whose file could not be written.
  TRY(folder_order_write(state, parent_id, children, &touched, [&] { listings.start(state, {parent_id}); }));
  // The node enters the store before its parent's list names it. A new folder then joins the
  // touched ones, so that the rescan covers it as well as its parent.
  state.store.nodes.emplace(id, std::move(node));
  store_set_children(state.store, parent_id, children);
  if (folder) touched.folder_ids.push_back(id);
  project_rescan_touched(state, touched);
  return id;
}

Result<CreatedNode> create_binder_node(OpenProject& project, const NewNode& request) {
  return run_locked_operation(project, ChangeReach::Binder, [&](ProjectState& state) -> Result<CreatedNode> {
    std::string id = TRY(node_create_locked(state, request));
    BinderTree tree = TRY(tree_holding(state, id));
    return CreatedNode{std::move(id), std::move(tree)};
  });
}

Result<BinderTree> node_move(OpenProject& project, std::string_view id, std::string_view parent,
                             std::uint32_t index) {
  return run_locked_operation(project, ChangeReach::Binder,
                              [&](ProjectState& state) { return node_move_locked(state, id, parent, index); });
}

// Changes the title inside the node's file and keeps the file's name, so a node retitled Storm
// stays in a file named after its earlier title until node_rename_file is called.
Result<BinderTree> node_rename(OpenProject& project, std::string_view id, std::string_view title) {
  return run_locked_operation(project, ChangeReach::Binder, [&](ProjectState& state) -> Result<BinderTree> {
    std::string trimmed = TRY(nonblank_title(title));
    TRY(store_find_node(state.store, id));
    TRY(rewrite_node_meta(state, id, [&](DocMeta& meta) { meta.title = trimmed; }));
    TRY(node_reload(state, id));
    return tree_holding(state, id);
  });
}

Result<BinderTree> node_rename_file(OpenProject& project, std::string_view id) {
  return run_locked_operation(project, ChangeReach::Binder,
                              [&](ProjectState& state) { return node_rename_file_locked(state, id); });
}

}  // namespace vorin
