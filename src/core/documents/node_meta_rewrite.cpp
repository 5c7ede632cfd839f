/*
 * Rewrites the metadata of a document or folder file by reading it, letting the caller's function
 * change a copy of the metadata and writing the result. An in-place edit is tried first; only when
 * it yields nothing is the metadata rendered anew, which is logged. The store's node decides
 * whether the folder or the document path is taken, but the node itself is not changed here.
 */
#include "core/documents/node_meta_rewrite.hpp"

#include "core/codex/codex_entry_writer.hpp"
#include "core/codex/codex_kind_of_path.hpp"
#include "base/log_line.hpp"
#include "core/binder/binder_places.hpp"
#include "core/documents/document.hpp"
#include "core/binder/folder_file.hpp"
#include "core/documents/front_matter_edit.hpp"
#include "core/project/project_log_text.hpp"

namespace vorin {

namespace {

Status rewrite_folder_meta(ProjectState& state, const StoredNode& node, std::string_view at,
                           const std::function<void(DocMeta&)>& change) {
  if (is_codex_folder(node)) return AppError::invalid("Codex folders have no metadata");
  if (is_research_node(node)) return AppError::invalid("the research folder has no metadata");
  const std::string path = std::string(at) + "/_folder.yaml";
  auto bytes = TRY(project_files_read_opt(state.files, path));
  // With no folder file yet, the stored metadata and children are the starting point, and the file
  // is written even if change alters nothing.
  if (!bytes) {
    FolderFile made = folder_file_from_store(node);
    change(made.meta);
    return project_files_write_recorded(state.files, path, write_folder_file(made));
  }
  auto read = read_folder_file(*bytes);
  if (!read.ok()) return project_error_with_path(state.files, path, read.error().text());
  FolderFile changed = read.value();
  change(changed.meta);
  // The comparison needs the value as read, which is why change works on a copy; an equal result
  // means no write.
  if (changed == read.value()) return {};
  auto text = edit_folder_meta_in_place(*bytes, read.value(), changed);
  if (!text) {
    log_line(project_files_display_path(path) + " re-serialised");
    text = write_folder_file(changed);
  }
  return project_files_write_recorded(state.files, path, *text);
}

Status rewrite_doc_meta(ProjectState& state, const StoredNode& node, std::string_view at,
                        const std::function<void(DocMeta&)>& change) {
  const std::string path(at);
  const std::string bytes = TRY(project_files_read(state.files, path));
  auto parsed = read_document(bytes);
  if (!parsed.ok()) return project_error_with_path(state.files, path, parsed.error().text());
  DocMeta changed = parsed.value().meta;
  change(changed);
  if (changed == parsed.value().meta) return {};
  // An entry keeps its kind on its way to or from the trash: the node's place, or the file's.
  auto codex_kind = codex_kind_of_path(node.path);
  if (!codex_kind) codex_kind = codex_kind_of_path(path);
  // The order decides where a newly added key is inserted, so an entry and an ordinary document
  // can place the same key differently.
  const std::span<const std::string_view> order =
      codex_kind ? std::span<const std::string_view>(kCodexKeyOrder) : std::span<const std::string_view>(kStandardKeyOrder);
  auto text = edit_meta_in_text(bytes, parsed.value().meta, changed, order);
  if (!text) {
    log_line(project_files_display_path(path) + ": frontmatter re-serialised");
    text = codex_kind ? render_codex_entry(changed, codex_kind->kind, node_display_title(node))
                      : render_front_matter(changed);
    // Only the front matter was rendered, so the body is appended as it was read.
    text->append(parsed.value().split.body);
  }
  return project_files_write_recorded(state.files, path, *text);
}

}  // namespace

FolderFile folder_file_from_store(const StoredNode& node) {
  return FolderFile{node.meta(), node.children};
}

// The path says where the file lies now and may differ from node->path, for instance for a node in
// the trash. The id still picks the node, whose own path is the first source of the codex kind.
Status rewrite_node_meta_at(ProjectState& state, std::string_view id, std::string_view path,
                            const std::function<void(DocMeta&)>& change) {
  const StoredNode* node = TRY(store_find_node(state.store, id));
  if (node->is_folder()) return rewrite_folder_meta(state, *node, path, change);
  return rewrite_doc_meta(state, *node, path, change);
}

Status rewrite_node_meta(ProjectState& state, std::string_view id, const std::function<void(DocMeta&)>& change) {
  const StoredNode* node = TRY(store_find_node(state.store, id));
  // A copy, so the path does not depend on the node record while the file is rewritten.
  const std::string path = node->path;
  return rewrite_node_meta_at(state, id, path, change);
}

}  // namespace vorin
