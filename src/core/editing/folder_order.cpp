#include "core/editing/folder_order.hpp"

#include <algorithm>

#include "base/log_line.hpp"
#include "core/binder/codex_kind_of_path.hpp"
#include "core/binder/binder_places.hpp"
#include "core/binder/folder_file.hpp"
#include "core/editing/node_meta_rewrite.hpp"
#include "core/project/project_log_text.hpp"

namespace vorin {

Result<const StoredNode*> store_find_parent_folder(const NodeStore& store, std::string_view id) {
  const StoredNode* node = TRY(store_find_node(store, id));
  if (!node->is_folder()) return AppError::invalid(std::string(id) + " is not a folder");
  if (node->in_trash) return AppError::invalid(std::string(id) + " is in the trash");
  return node;
}

Status folder_order_write(ProjectState& state, std::string_view folder_id,
                          const std::vector<std::string>& ids, TouchedFolders* touched) {
  const StoredNode* node = TRY(store_find_node(state.store, folder_id));
  if (is_codex_path(node->path) || is_research_node(*node)) return {};
  const std::string folder_path = node->path;
  const std::string path = folder_path + "/_folder.yaml";
  auto bytes = TRY(project_files_read_opt(state.files, path));
  std::string text;
  std::optional<FolderFile> record;
  if (bytes) {
    if (auto edited = edit_order_in_place_with_record(*bytes, ids)) {
      text = std::move(edited->text);
      record = std::move(edited->record);
    } else {
      auto read = read_folder_file(*bytes);
      if (!read.ok()) return project_error_with_path(state.files, path, read.error().text());
      read.value().order = ids;
      text = write_folder_file(read.value());
    }
    if (text == *bytes) return {};
  } else {
    if (!node->is_folder()) return AppError::invalid(std::string(folder_id) + " is not a folder");
    FolderFile made = folder_file_from_store(*node);
    made.order = ids;
    text = write_folder_file(made);
    log_line("wrote the missing " + project_files_display_path(path));
  }
  TRY(project_files_write_recorded(state.files, path, text));
  if (touched) {
    if (record) {
      touched->written_folder_files.insert_or_assign(folder_path, WrittenFolderFile{std::move(text), std::move(*record)});
    } else {
      touched->written_folder_files.erase(folder_path);
    }
  }
  StoredNode* stored = TRY(store_find_mutable_node(state.store, folder_id));
  if (FolderData* folder = stored->folder()) folder->made_up = false;
  return {};
}

std::vector<std::string> child_list_with(std::vector<std::string> ids, std::string_view id,
                                         std::optional<std::size_t> index) {
  ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
  const std::size_t at = index ? std::min(*index, ids.size()) : ids.size();
  ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(at), std::string(id));
  return ids;
}

}  // namespace vorin
