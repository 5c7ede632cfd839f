/*
 * Creates codex entries and applies patches to them under the project lock. Both creating commands
 * fill one NewCodexEntry, hand it to create_codex_entries and answer through codex_created. A
 * patch runs through codex_apply_patch: it reads the entry's file, works out the next values and
 * text, and writes the file if the text differs. It then reloads the node or moves the file to
 * another kind's folder. The index refresh comes last, because the answer is taken from the index.
 */
#include "core/codex/codex_entry_operations.hpp"

#include "core/codex/codex_entry_patch.hpp"
#include "core/codex/codex_entry_paths.hpp"
#include "core/codex/codex_entry_reader.hpp"
#include "core/codex/codex_index_operations.hpp"
#include "core/binder/codex_kind_folder.hpp"
#include "core/codex/codex_kind_list.hpp"
#include "core/binder/codex_kind_of_path.hpp"
#include "core/codex/codex_refresh.hpp"
#include "core/codex/entry_from_name.hpp"
#include "core/editing/doc_load.hpp"
#include "core/documents/document.hpp"
#include "core/project/locked_operation.hpp"
#include "core/project/project_log_text.hpp"
#include "core/project/project_rescan.hpp"
#include "core/text/nonblank_title.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// The rename comes before the store changes, so a failed rename leaves the store as it was. After
// it, the node's path, its parent and the kind folder's list must change together, and the index
// is told that the document changed.
Status move_entry(ProjectState& state, std::string_view id, const std::string& path, const CodexKindRef& kind,
                  bool rescan) {
  const std::string new_path = TRY(free_entry_path(state, kind, entry_file_stem(path)));
  TRY(project_files_rename(state.files, path, new_path));
  const std::string tag = codex_kind_tag(kind);
  store_move_subtree_paths(state.store, id, new_path, false);
  store_set_parent(state.store, id, tag);
  append_to_kind_folder(state.store, tag, id);
  codex_note_changed_doc(codex_index_of(state), id);
  // The rescan's result is dropped: the file has already moved, so a failed rescan doesn't fail
  // the move.
  if (rescan) (void)project_rescan(state);
  return {};
}

// The answer of a command that made an entry: its id and the entry list after
// the refresh, which queues no list of its own.
CodexCreated codex_created(ProjectState& state, std::string id) {
  refresh_codex_index(state, false);
  return CodexCreated{std::move(id), codex_list_locked(state)};
}

}  // namespace

// The first blank text fails the whole list. Only the text is trimmed, so " Ann " becomes "Ann";
// the other two fields are copied as given, and repeated aliases stay.
Result<std::vector<Alias>> check_alias_list(const std::vector<Alias>& aliases) {
  std::vector<Alias> checked;
  for (const Alias& alias : aliases) {
    const std::string text(trim_white_space(alias.text));
    if (text.empty()) return AppError::invalid("an alias is blank");
    checked.push_back(Alias{text, alias.case_, alias.disabled});
  }
  return checked;
}

Result<CodexEntry> codex_apply_patch(ProjectState& state, std::string_view id, const CodexPatch& patch,
                                     bool rescan, bool emit) {
  const StoredNode* node = TRY(store_find_node(state.store, id));
  const std::optional<CodexKindRef> old_kind = codex_kind_of_path(node->path);
  if (!old_kind || node->in_trash || node->doc() == nullptr)
    return AppError::invalid(std::string(id) + " is not a Codex entry");
  // A copy, so that the old path doesn't depend on the node, which the reload or the move changes
  // further down.
  const std::string path = node->path;
  // Checked here only to fail before the kind list and the file are read; the trimmed list is
  // dropped, and patched_values makes it again.
  if (patch.aliases) TRY(check_alias_list(*patch.aliases));
  CodexKindRef new_kind = *old_kind;
  if (patch.kind) {
    const auto kinds = TRY(project_codex_kind_list(state.config, state.files));
    new_kind = TRY(resolve_codex_kind(kinds, *patch.kind, patch.custom_kind));
  } else if (patch.custom_kind) {
    return AppError::invalid("kind_unknown: `custom_kind` without `kind`");
  }

  const std::string text = TRY(project_files_read(state.files, path));
  auto parsed = read_document(text);
  if (!parsed.ok()) return project_error_with_path(state.files, path, parsed.error().text());
  // Without a front matter block there are no keys to edit, so the patch stops before anything is
  // written.
  if (!parsed.value().split.has_front_matter) return AppError::invalid(std::string(id) + " is not a Codex entry");
  std::vector<std::string> warnings;
  const CodexEntry current =
      read_codex_front_matter(id, path, *old_kind, node_display_title(*node), parsed.value().meta, warnings);
  const EntryValues next = TRY(patched_values(current, patch));
  const std::optional<std::string> edited =
      patched_entry_text(text, parsed.value(), id, path, *old_kind, values_of(current), next, new_kind.kind);
  // No text means that no value changed, and an equal text needs no write; a kind change still
  // goes on to the move below.
  if (edited && *edited != text) TRY(project_files_write_recorded(state.files, path, *edited));
  if (new_kind == *old_kind) {
    TRY(node_reload(state, id));
  } else {
    TRY(move_entry(state, id, path, new_kind, rescan));
  }
  refresh_codex_index(state, emit);
  return find_codex_entry(state, id);
}

Result<CodexCreated> codex_create(OpenProject& project, CodexKind kind, const std::optional<std::string>& custom_kind,
                                  std::string_view title, const std::vector<Alias>& aliases,
                                  const std::optional<std::string>& template_ref) {
  return run_locked_operation(project, ChangeReach::ProjectAnswered, [&](ProjectState& state) -> Result<CodexCreated> {
    const auto kinds = TRY(project_codex_kind_list(state.config, state.files));
    NewCodexEntry request;
    request.kind = TRY(resolve_codex_kind(kinds, kind, custom_kind));
    request.title = std::string(title);
    request.aliases = aliases;
    request.template_ref = template_ref;
    // One request gives one id, so front() has an element to take.
    return codex_created(state, std::move(TRY(create_codex_entries(state, {request})).front()));
  });
}

Result<CodexCreated> codex_from_name(OpenProject& project, const GeneratedName& name) {
  return run_locked_operation(project, ChangeReach::ProjectAnswered, [&](ProjectState& state) -> Result<CodexCreated> {
    NewCodexEntry request;
    request.kind = CodexKindRef::builtin(CodexKind::Character);
    request.title = TRY(nonblank_title(name.display));
    // Reads request.title, so the title must be set before this.
    request.aliases = aliases_from_name(name, request.title);
    request.name = name;
    return codex_created(state, std::move(TRY(create_codex_entries(state, {request})).front()));
  });
}

Result<CodexEntry> codex_set(OpenProject& project, std::string_view id, const CodexPatch& patch) {
  return run_locked_operation(project, ChangeReach::ProjectAnswered,
                              [&](ProjectState& state) { return codex_apply_patch(state, id, patch, true, false); });
}

}  // namespace vorin
