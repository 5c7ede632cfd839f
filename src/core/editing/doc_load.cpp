/*
 * Reads a node's file and brings its store entry up to date. A document's bytes go through
 * doc_record_of_bytes, which yields a full record or none; doc_load_record then stores that record
 * or falls back to replacing the body alone. node_reload is the entry that starts from the disk,
 * and it also covers folders. The remaining functions answer small questions about a node or an
 * error.
 */
#include "core/editing/doc_load.hpp"

#include <cerrno>

#include "core/values/content_hash.hpp"
#include "core/documents/document.hpp"
#include "core/binder/folder_file.hpp"
#include "core/project/project_hooks.hpp"
#include "core/project/project_log_text.hpp"
#include "base/utf8.hpp"

namespace vorin {

std::optional<DocRecord> doc_record_of_bytes(std::string_view path, std::string_view bytes) {
  auto parsed = read_document(bytes);
  if (!parsed.ok() || !is_valid_utf8(parsed.value().split.body)) return std::nullopt;
  return doc_record_with_hash(std::string(path), std::move(parsed.value().meta), std::string(parsed.value().split.body));
}

Status doc_load_record(ProjectState& state, std::string_view id, std::optional<DocRecord> record,
                       std::string_view bytes) {
  // Noted before the store is touched, so the document counts as changed even if the load then
  // fails.
  project_note_changed_doc(state, id);
  if (record) {
    StoredNode* node = TRY(store_find_mutable_node(state.store, id));
    if (DocData* doc = node->doc()) {
      *doc = std::move(record->data);
    } else {
      node->data = std::move(record->data);
    }
    return {};
  }
  StoredNode* node = TRY(store_find_mutable_node(state.store, id));
  DocData* doc = node->doc();
  if (doc == nullptr) return {};
  const std::string_view raw = read_document_lenient(bytes).body;
  doc->body = lossy_utf8(raw);
  // Hashed from the raw bytes, not the repaired text, so it equals the hash taken of the same body
  // on disk; the counts come from the repaired text.
  doc->hash = content_hash(raw);
  doc->counts = count_text(doc->body);
  return {};
}

Status doc_load_bytes(ProjectState& state, std::string_view id, std::string_view path, std::string_view bytes) {
  return doc_load_record(state, id, doc_record_of_bytes(path, bytes), bytes);
}

Status node_reload(ProjectState& state, std::string_view id) {
  const StoredNode* node = TRY(store_find_node(state.store, id));
  const std::string path = node->path;
  if (node->is_folder()) {
    const std::string file_path = path + "/_folder.yaml";
    auto bytes = TRY(project_files_read_opt(state.files, file_path));
    if (!bytes) return {};
    auto folder = read_folder_file(*bytes);
    if (!folder.ok()) return project_error_with_path(state.files, file_path, folder.error().text());
    StoredNode* stored = TRY(store_find_mutable_node(state.store, id));
    // Only the metadata is taken over; a child order that changed in the file is not picked up
    // here.
    stored->meta() = std::move(folder.value().meta);
    return {};
  }
  auto bytes = TRY(project_files_read_regular_opt(state.files, path, kDocumentReadCap));
  if (!bytes) return AppError::not_found(std::string(id));
  return doc_load_bytes(state, id, path, *bytes);
}

DocMeta doc_meta_view(const StoredNode& node) {
  DocMeta view = node.meta();
  view.id = node.id;
  view.title = node_display_title(node);
  view.kept.clear();
  return view;
}

Status require_document(const StoredNode& node) {
  if (node.is_folder()) return AppError::invalid(node.id + " is a folder");
  return {};
}

bool is_busy_error(const AppError& error) {
  return error.kind() == ErrorKind::Busy ||
         (error.kind() == ErrorKind::Io && error.os_error().code == EBUSY);
}

}  // namespace vorin
