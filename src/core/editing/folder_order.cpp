/*
 * Gives folder files a new child order in two phases: a read-only step works out the bytes for the
 * requested changes, and a second step writes them as one batch, then brings the store and the
 * touched-folder notes in line with what landed. Writing a single folder is the same path with one
 * change. Between the phases an empty slot stands for a folder with nothing to write, so positions
 * keep matching the caller's changes.
 */
#include "core/editing/folder_order.hpp"

#include <algorithm>

#include "base/log_line.hpp"
#include "core/binder/codex_kind_of_path.hpp"
#include "core/binder/binder_places.hpp"
#include "core/binder/folder_file.hpp"
#include "core/editing/node_meta_rewrite.hpp"
#include "core/files/project_files_batch.hpp"
#include "core/project/project_log_text.hpp"

namespace vorin {

// The folder check comes first, so a document in the trash is refused as not a folder.
Result<const StoredNode*> store_find_parent_folder(const NodeStore& store, std::string_view id) {
  const StoredNode* node = TRY(store_find_node(store, id));
  if (!node->is_folder()) return AppError::invalid(std::string(id) + " is not a folder");
  if (node->in_trash) return AppError::invalid(std::string(id) + " is in the trash");
  return node;
}

namespace {

// The bytes that make the folder's folder file hold the order; none when there is no
// folder file to write or it already holds them.
Result<std::optional<FolderOrderText>> prepare_order(const ProjectState& state, std::string_view folder_id,
                                                     const std::vector<std::string>& ids) {
  const StoredNode* node = TRY(store_find_node(state.store, folder_id));
  // This comes before the read and the folder check, so a codex or research node gives an empty
  // slot and no error.
  if (is_codex_path(node->path) || is_research_node(*node)) return std::optional<FolderOrderText>();
  FolderOrderText prepared{std::string(folder_id), node->path, node->path + "/_folder.yaml", {}, std::nullopt};
  auto bytes = TRY(project_files_read_opt(state.files, prepared.path));
  if (bytes) {
    if (auto edited = edit_order_in_place_with_record(*bytes, ids)) {
      prepared.text = std::move(edited->text);
      prepared.record = std::move(edited->record);
    } else {
      auto read = read_folder_file(*bytes);
      if (!read.ok()) return project_error_with_path(state.files, prepared.path, read.error().text());
      read.value().order = ids;
      prepared.text = write_folder_file(read.value());
    }
    // Equal bytes leave the slot empty, so the file is not rewritten and no note is made for the
    // folder.
    if (prepared.text == *bytes) return std::optional<FolderOrderText>();
  } else {
    // Only a missing file needs this check: a document's path cannot have a "_folder.yaml" below
    // it.
    if (!node->is_folder()) return AppError::invalid(std::string(folder_id) + " is not a folder");
    FolderFile made = folder_file_from_store(*node);
    made.order = ids;
    prepared.text = write_folder_file(made);
  }
  return std::optional<FolderOrderText>(std::move(prepared));
}

// What the store and the rescan after the change learn from a folder file written.
Status note_order_written(ProjectState& state, FolderOrderText& written, TouchedFolders* touched) {
  if (!written.record) log_line("wrote the missing " + project_files_display_path(written.path));
  if (touched) {
    if (written.record) {
      touched->written_folder_files.insert_or_assign(
          written.folder_path, WrittenFolderFile{std::move(written.text), std::move(*written.record)});
    } else {
      // Without a record an older note for this folder has to go, as it would describe bytes the
      // file no longer holds.
      touched->written_folder_files.erase(written.folder_path);
    }
  }
  StoredNode* stored = TRY(store_find_mutable_node(state.store, written.folder_id));
  // Reached only for a file that landed, so a failed write leaves the flag as it was.
  if (FolderData* folder = stored->folder()) folder->made_up = false;
  return {};
}

}  // namespace

Status folder_order_write(ProjectState& state, std::string_view folder_id,
                          const std::vector<std::string>& ids, TouchedFolders* touched,
                          const std::function<void()>& staged) {
  // The change borrows the caller's id and list; the prepared text holds its own copies.
  const FolderOrderChange change{folder_id, ids};
  auto prepared = TRY(folder_orders_prepare(state, std::span(&change, 1)));
  return folder_orders_put(state, std::move(prepared), touched, nullptr, staged);
}

Result<std::vector<std::optional<FolderOrderText>>> folder_orders_prepare(const ProjectState& state,
                                                                          std::span<const FolderOrderChange> changes) {
  std::vector<std::optional<FolderOrderText>> prepared;
  prepared.reserve(changes.size());
  // The first failure ends the whole preparation, and as nothing has been written there is nothing
  // to undo.
  for (const FolderOrderChange& change : changes) prepared.push_back(TRY(prepare_order(state, change.folder_id, change.ids)));
  return prepared;
}

Status folder_orders_put(ProjectState& state, std::vector<std::optional<FolderOrderText>> prepared,
                         TouchedFolders* touched, std::size_t* written, const std::function<void()>& staged) {
  if (written) *written = 0;
  std::vector<FilePut> puts;
  std::vector<std::size_t> change_of_put;
  // Starts at 0, so a file the batch does not report counts as not written.
  std::vector<char> landed(prepared.size(), 0);
  for (std::size_t k = 0; k < prepared.size(); ++k) {
    if (!prepared[k]) {
      landed[k] = 1;
      continue;
    }
    puts.push_back(FilePut{prepared[k]->path, prepared[k]->text, std::nullopt, false});
    // Empty slots get no put, so batch positions have to be mapped back: with slots text, none,
    // text, puts 0 and 1 belong to changes 0 and 2.
    change_of_put.push_back(k);
  }
  const Status batch = project_files_put_batch(
      state.files, puts, [&](std::size_t i, bool made) { landed[change_of_put[i]] = made ? 1 : 0; }, staged);
  // The views the batch was handed are let go before the texts move on.
  puts.clear();
  // Runs after a failed batch too, since the files that did land are on disk and the store must
  // learn of them. The first error is kept while the remaining files are still noted.
  Status noted;
  for (std::size_t k = 0; k < prepared.size(); ++k) {
    if (!prepared[k] || !landed[k]) continue;
    if (auto done = note_order_written(state, *prepared[k], touched); !done.ok() && noted.ok()) noted = std::move(done);
  }
  // Counts from the front up to the first gap: landed 1, 1, 0, 1 gives 2.
  if (written) {
    while (*written < landed.size() && landed[*written]) ++*written;
  }
  // A failed write outranks an error from the noting.
  if (!batch.ok()) return batch;
  return noted;
}

std::vector<std::string> child_list_with(std::vector<std::string> ids, std::string_view id,
                                         std::optional<std::size_t> index) {
  ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
  // The index counts in the list without the id: moving a to 1 in a, b, c goes through b, c and
  // gives b, a, c.
  const std::size_t at = index ? std::min(*index, ids.size()) : ids.size();
  ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(at), std::string(id));
  return ids;
}

}  // namespace vorin
