/*
 * Changes a node's metadata by reading its file, running the caller's change on a copy of what was
 * parsed, and writing when the copy differs; a missing folder file is instead made from the store.
 * Folders and documents part at one dispatch, and both try an edit inside the existing text before
 * falling back to writing the metadata whole, which is logged. The entry points differ in where
 * the path comes from and in whether the write depends on the file still being as it was read.
 */
#include "core/editing/node_meta_rewrite.hpp"

#include "core/binder/codex_kind_of_path.hpp"
#include "base/log_line.hpp"
#include "core/binder/binder_places.hpp"
#include "core/editing/doc_load.hpp"
#include "core/documents/document.hpp"
#include "core/binder/folder_file.hpp"
#include "core/documents/front_matter_edit.hpp"
#include "core/project/project_hooks.hpp"
#include "core/project/project_log_text.hpp"

namespace vorin {

namespace {

// The front matter block written whole: an entry's as the codex writes it, else the standard one.
std::string whole_front_matter(const DocMeta& meta, const std::optional<CodexKindRef>& codex_kind,
                               std::string_view title) {
  // Hooks are asked in list order and the first text wins; an entry that no hook answers for gets
  // the standard block.
  if (codex_kind) {
    for (auto hook : project_hooks().entry_front_matter) {
      if (auto text = hook(meta, codex_kind->kind, title)) return std::move(*text);
    }
  }
  return render_front_matter(meta);
}

// The node decides whether the folder may have metadata, while the file comes from `at`, which
// differs from the node's path after a move.
Status rewrite_folder_meta(ProjectState& state, const StoredNode& node, std::string_view at,
                           const std::function<void(DocMeta&)>& change) {
  if (is_codex_folder(node)) return AppError::invalid("Codex folders have no metadata");
  if (is_research_node(node)) return AppError::invalid("the research folder has no metadata");
  const std::string path = std::string(at) + "/_folder.yaml";
  auto bytes = TRY(project_files_read_opt(state.files, path));
  if (!bytes) {
    FolderFile made = folder_file_from_store(node);
    change(made.meta);
    return project_files_write_recorded(state.files, path, write_folder_file(made));
  }
  auto read = read_folder_file(*bytes);
  if (!read.ok()) return project_error_with_path(state.files, path, read.error().text());
  // The record as read stays untouched beside the changed copy, because the comparison and the
  // in-place edit both need the old and the new one. The child order travels along in the copy.
  FolderFile changed = read.value();
  change(changed.meta);
  if (changed == read.value()) return {};
  auto text = edit_folder_meta_in_place(*bytes, read.value(), changed);
  if (!text) {
    log_line(project_files_display_path(path) + " re-serialised");
    text = write_folder_file(changed);
  }
  return project_files_write_recorded(state.files, path, *text);
}

// The document's file text with the changed metadata; none when the change
// leaves the metadata as the file holds it.
std::optional<std::string> doc_text_with_meta(const StoredNode& node, const std::string& path,
                                              const std::string& bytes, const ParsedDocument& parsed,
                                              const std::function<void(DocMeta&)>& change) {
  DocMeta changed = parsed.meta;
  change(changed);
  // No text tells the callers to leave the file alone, so a change without effect does not rewrite
  // it.
  if (changed == parsed.meta) return std::nullopt;
  // An entry keeps its kind on its way to or from the trash: the node's place, or the file's.
  auto codex_kind = codex_kind_of_path(node.path);
  if (!codex_kind) codex_kind = codex_kind_of_path(path);
  const std::span<const std::string_view> order =
      codex_kind ? std::span<const std::string_view>(kCodexKeyOrder) : std::span<const std::string_view>(kStandardKeyOrder);
  auto text = edit_meta_in_text(bytes, parsed.meta, changed, order);
  if (!text) {
    log_line(project_files_display_path(path) + ": frontmatter re-serialised");
    text = whole_front_matter(changed, codex_kind, node_display_title(node));
    // The rendered text is the front matter alone; the body follows as it was split from the file,
    // so the fallback does not alter the writer's prose.
    text->append(parsed.split.body);
  }
  return text;
}

// The reader is given text without a file name, so the path is added to its error here.
Result<ParsedDocument> parsed_doc_file(ProjectState& state, const std::string& path, const std::string& bytes) {
  auto parsed = read_document(bytes);
  if (!parsed.ok()) return project_error_with_path(state.files, path, parsed.error().text());
  return std::move(parsed).value();
}

Status rewrite_doc_meta(ProjectState& state, const StoredNode& node, std::string_view at,
                        const std::function<void(DocMeta&)>& change) {
  const std::string path(at);
  const std::string bytes = TRY(project_files_read(state.files, path));
  const ParsedDocument parsed = TRY(parsed_doc_file(state, path, bytes));
  const auto text = doc_text_with_meta(node, path, bytes, parsed, change);
  if (!text) return {};
  return project_files_write_recorded(state.files, path, *text);
}

}  // namespace

// The order writer then replaces the order and the metadata rewrite changes the metadata, so each
// takes the other half from the store.
FolderFile folder_file_from_store(const StoredNode& node) {
  return FolderFile{node.meta(), node.children};
}

Status rewrite_node_meta_at(ProjectState& state, std::string_view id, std::string_view path,
                            const std::function<void(DocMeta&)>& change) {
  const StoredNode* node = TRY(store_find_node(state.store, id));
  if (node->is_folder()) return rewrite_folder_meta(state, *node, path, change);
  return rewrite_doc_meta(state, *node, path, change);
}

// Answers false for a missing file or one that `holds` turns down, and otherwise leaves the answer
// to the conditional write, unless the change has no effect.
Result<bool> rewrite_doc_meta_if(ProjectState& state, std::string_view id,
                                 const std::function<bool(const ParsedDocument&)>& holds,
                                 const std::function<void(DocMeta&)>& change) {
  const StoredNode* node = TRY(store_find_node(state.store, id));
  TRY(require_document(*node));
  const std::string path = node->path;
  const auto bytes = TRY(project_files_read_opt(state.files, path));
  if (!bytes) return false;
  const ParsedDocument parsed = TRY(parsed_doc_file(state, path, *bytes));
  // Asked before the change runs, and given the whole parsed document, so the condition can look
  // at the body as well as the metadata.
  if (!holds(parsed)) return false;
  const auto text = doc_text_with_meta(*node, path, *bytes, parsed, change);
  // True although nothing is written: the file was accepted and already holds the wanted metadata.
  if (!text) return true;
  // The bytes read above go along as the expected content, so the new text, which was made from
  // them, does not replace a later save.
  return project_files_write_recorded_if(state.files, path, *text, *bytes);
}

Status rewrite_node_meta(ProjectState& state, std::string_view id, const std::function<void(DocMeta&)>& change) {
  const StoredNode* node = TRY(store_find_node(state.store, id));
  // A copy of the path, so the call below does not depend on the node's own string while it looks
  // the node up again.
  const std::string path = node->path;
  return rewrite_node_meta_at(state, id, path, change);
}

}  // namespace vorin
