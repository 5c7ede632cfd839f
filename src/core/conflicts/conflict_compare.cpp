/*
 * Gathers what is known of one conflict copy into a ConflictCase and derives the answers from it.
 * compare_conflict_copy finds the copy in a fresh listing, reads the saved resolution, the kept
 * copy and the sidecar, then the target and the folder view, and takes the fingerprint last
 * because it covers what those steps filled in. conflict_compare_body turns a finished case into
 * the reply, adding a trial plan for the kept copy and the state of a saved resolution.
 */
#include "core/conflicts/conflict_compare.hpp"

#include <nlohmann/json.hpp>

#include "core/binder/file_names.hpp"
#include "core/conflicts/conflict_arrival.hpp"
#include "core/conflicts/conflict_folder_order.hpp"
#include "core/conflicts/conflict_listing.hpp"
#include "core/conflicts/conflict_plan.hpp"
#include "core/conflicts/conflict_refusal.hpp"
#include "core/conflicts/conflict_store_names.hpp"
#include "core/conflicts/sidecar.hpp"
#include "core/documents/doc_id_stamp.hpp"
#include "core/documents/document.hpp"
#include "core/editing/safety_copy_names.hpp"
#include "core/history/history_restore.hpp"
#include "core/files/read_within_cap.hpp"
#include "core/history/text_diff.hpp"
#include "core/values/content_hash.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {

namespace {

AppError no_such_copy() { return AppError::not_found("that conflict copy"); }

Result<bool> safe(const ProjectFiles& files, std::string_view path) { return is_safe_project_path(files, path); }

// The folder that holds the target: for a folder file, the folder above the one it describes.
std::string holding_folder(const ConflictInfo& info) {
  // For a folder file `a/b/_folder.yaml` the first split gives `a/b` and the second `a`; a
  // document `a/b/x.md` gets only the second split and gives `a/b`.
  std::string_view path = info.path;
  if (info.kind == ConflictKind::Folder) path = split_parent(path).first;
  return std::string(split_parent(path).first);
}

// The top folder has an empty path and goes by the project's id; other folders go by the id in
// their `_folder.yaml`. A folder without that file gives no id, which is not an error.
Result<std::optional<std::string>> holding_folder_id(const ProjectState& state, const std::string& folder) {
  if (folder.empty()) return std::optional<std::string>(state.config.id);
  const std::string file = join_rel_path(folder, "_folder.yaml");
  auto bytes = TRY(project_files_read_regular_opt(state.files, file));
  if (!bytes) return std::optional<std::string>();
  return read_file_id(file, *bytes);
}

Result<bool> is_existing_folder(const ProjectFiles& files, const std::string& folder) {
  if (folder.empty()) return true;
  auto entry = TRY(project_files_stat(files, folder));
  return entry && entry->is_dir;
}

// Only a missing file means that there is no saved resolution. One that does not parse, or whose
// record names another copy, is an error, so it cannot pass for a conflict without a resolution.
Result<std::optional<Progress>> read_saved_resolution(const ProjectFiles& files, std::string_view id) {
  const std::string path = resolve_file_path(id);
  if (!TRY(safe(files, path))) return no_safe_place();
  auto text = TRY(project_files_read_regular_opt(files, path));
  if (!text) return std::optional<Progress>();
  auto progress = read_progress(*text);
  if (!progress.ok()) return AppError::invalid("the saved resolution does not read");
  if (progress.value().info.id != id) return AppError::invalid("the saved resolution does not match");
  return std::optional<Progress>(std::move(progress).value());
}

Result<std::optional<Sidecar>> read_case_sidecar(const ProjectFiles& files, std::string_view id) {
  const std::string path = kept_copy_path(id) + ".json";
  if (!TRY(safe(files, path))) return AppError::invalid("the copy's record is unsafe");
  auto text = TRY(project_files_read_regular_opt(files, path));
  if (!text) return std::optional<Sidecar>();
  auto sidecar = read_sidecar(*text);
  // A sidecar that does not parse counts as absent, whereas an unsafe path or a failed read ends
  // the comparison.
  if (!sidecar.ok()) return std::optional<Sidecar>();
  return std::optional<Sidecar>(std::move(sidecar).value());
}

// The writer's text from the save that kept this copy, through the link the save left
// beside it. A link that names anything but a recovery copy is not followed; a link or a
// copy that does not read leaves the text out, the conflict reads as before.
std::optional<std::string> read_kept_text(const ProjectFiles& files, std::string_view id) {
  constexpr std::uint64_t kLinkCap = 4096;
  auto named = project_files_read_regular_opt(files, kept_text_link_path(kept_copy_path(id)), kLinkCap);
  if (!named.ok() || !named.value()) return std::nullopt;
  const std::string& path = *named.value();
  if (!is_recovery_copy_path(path)) return std::nullopt;
  auto text = project_files_read_regular_opt(files, path, kDocumentReadCap);
  if (!text.ok()) return std::nullopt;
  return std::move(text).value();
}

// Reads the target and decides whether it may be written.
Status read_target(ProjectState& state, ConflictCase& conflict, const std::optional<Sidecar>& sidecar) {
  const ConflictInfo& info = conflict.info;
  // An empty, reserved or unsafe path is no error: the target stays unread and not writable, and
  // the rest of the case is still answered.
  if (info.path.empty() || is_reserved_path(info.path) || !TRY(safe(state.files, info.path))) return {};
  conflict.mine = TRY(project_files_read_regular_opt(state.files, info.path));
  conflict.target_read = true;
  const std::string folder = holding_folder(info);
  conflict.holding_folder_id = TRY(holding_folder_id(state, folder));
  switch (info.kind) {
    case ConflictKind::Doc:
    case ConflictKind::Folder:
      // Without a recorded id there is nothing to check the target against, so it stays not
      // writable.
      if (!info.doc_id) return {};
      if (conflict.mine) {
        // A file that is present must carry the conflict's own id; another document now at the
        // same path does not qualify.
        conflict.safe_target = read_file_id(info.path, *conflict.mine) == info.doc_id;
      } else {
        // A missing file may be written only if the folder at its place exists and has the parent
        // id the sidecar recorded: recorded `A` with a folder now called `B` fails. The parent id
        // is tested for presence first, since two absent ids would compare equal.
        conflict.safe_target = sidecar && sidecar->parent_id && sidecar->parent_id == conflict.holding_folder_id &&
                               TRY(is_existing_folder(state.files, folder));
      }
      return {};
    case ConflictKind::Project:
      conflict.safe_target = conflict.mine && read_file_id(info.path, *conflict.mine) == state.config.id;
      return {};
    case ConflictKind::Collections:
    // No id is compared for these kinds; the path checks above decide, even when the file is
    // missing.
    case ConflictKind::Other: conflict.safe_target = true; return {};
  }
  return {};
}

// Must run after read_target, whose `mine` and `target_read` it uses. When the target was not
// read, both orders are viewed against an empty list of children.
Status read_folder_view(ProjectState& state, ConflictCase& conflict) {
  if (conflict.info.kind != ConflictKind::Folder) return {};
  const std::string folder(split_parent(conflict.info.path).first);
  if (conflict.target_read) {
    // The target's path was found safe: so is its folder.
    if (TRY(is_existing_folder(state.files, folder))) conflict.children = TRY(folder_children(state.files, folder));
  }
  ConflictFolderCompare view;
  view.current = conflict_order_view(conflict.mine, conflict.children);
  view.saved = conflict_order_view(conflict.theirs, conflict.children);
  view.metadata_changed = folder_metadata_changed(conflict.mine, conflict.theirs);
  conflict.folder = std::move(view);
  return {};
}

std::string optional_hash(const std::optional<std::string>& text) { return text ? content_hash(*text) : ""; }

// What the comparison saw: the record (without what only shows it), the target and
// its holding folder, the texts, whether the target may be written, and the
// children of a conflicted folder.
std::string fingerprint_of(const ConflictCase& conflict) {
  ConflictInfo record = conflict.info;
  // With these two cleared, marking the notice as read does not by itself change the fingerprint.
  record.title.clear();
  record.notice_unread.reset();
  nlohmann::json seen = nlohmann::json::array();
  seen.push_back(to_json_string(record));
  seen.push_back(conflict.info.path);
  seen.push_back(conflict.holding_folder_id ? nlohmann::json(*conflict.holding_folder_id) : nlohmann::json());
  seen.push_back(optional_hash(conflict.theirs));
  seen.push_back(optional_hash(conflict.mine));
  // The flags record whether each text was there at all, separately from its hash.
  seen.push_back(conflict.theirs.has_value());
  seen.push_back(conflict.mine.has_value());
  seen.push_back(conflict.safe_target);
  seen.push_back(to_json_string(conflict.children));
  return content_hash(seen.dump());
}

std::string comparison_text(const ConflictCase& conflict, std::string_view text) {
  if (conflict.info.kind != ConflictKind::Doc) return std::string(text);
  return std::string(read_document_lenient(text).body);
}

}  // namespace

std::string kept_copy_path(std::string_view id) { return join_rel_path(kConflictStore, id); }

Result<ConflictCase> compare_conflict_copy(ProjectState& state, std::string_view id) {
  // The id is joined to the store's path, so one with a separator could name something other than
  // a direct entry of the store.
  if (id.find('/') != std::string_view::npos || id.empty()) return no_such_copy();
  // A store reached through a link is out of reach; a copy that is itself a link is
  // answered without its text, so that it can be dropped.
  if (!TRY(safe(state.files, kConflictStore))) return no_such_copy();
  const bool copy_is_link = TRY(project_files_is_link(state.files, kept_copy_path(id)));
  const std::int32_t offset = state.clock ? state.clock->now_local().offset_seconds : 0;
  const ConflictNodes nodes = conflict_nodes(state.store);
  const std::vector<ConflictInfo> listed = TRY(load_conflict_state(state.files, nodes, offset));
  const auto found = std::find_if(listed.begin(), listed.end(), [&](const ConflictInfo& info) { return info.id == id; });
  if (found == listed.end()) return no_such_copy();

  ConflictCase conflict;
  conflict.info = *found;
  conflict.progress = TRY(read_saved_resolution(state.files, id));
  conflict.copy_is_link = copy_is_link;
  if (!copy_is_link) conflict.theirs = TRY(project_files_read_regular_opt(state.files, kept_copy_path(id)));
  const std::optional<Sidecar> sidecar = TRY(read_case_sidecar(state.files, id));
  if (!sidecar && conflict.info.source == ConflictSource::Vorin) conflict.kept = read_kept_text(state.files, id);
  // The path worked out from the sidecar replaces the listed one before read_target, which reads
  // and judges `info.path`.
  if (sidecar) conflict.info.path = sidecar_target_path(nodes, *sidecar);
  TRY(read_target(state, conflict, sidecar));
  TRY(read_folder_view(state, conflict));
  conflict.fingerprint = fingerprint_of(conflict);
  return conflict;
}

ConflictDetail read_conflict_detail(const ConflictCase& conflict, DiffGranularity granularity) {
  ConflictDetail detail;
  detail.info = conflict.info;
  if (conflict.mine) detail.mine = comparison_text(conflict, *conflict.mine);
  detail.theirs = conflict.theirs ? comparison_text(conflict, *conflict.theirs) : std::string();
  // A missing target is compared as empty text, while `detail.mine` stays unset, so it can be told
  // apart from an empty file.
  detail.diff = diff_for_history(detail.mine.value_or(""), detail.theirs, granularity);
  detail.kept = conflict.kept;
  return detail;
}

std::string conflict_revision(const ConflictCase& conflict, std::string_view instance) {
  // The JSON array keeps the two strings apart: "ab" with "c" and "a" with "bc" would be the same
  // text if simply joined.
  return content_hash(nlohmann::json::array({std::string(instance), conflict.fingerprint}).dump());
}

Result<bool> saved_twin_present(const ProjectFiles& files, std::string_view id) {
  const std::string path = resolve_data_path(id);
  if (!TRY(safe(files, path))) return no_safe_place();
  auto entry = TRY(project_files_stat(files, path));
  return entry.has_value();
}

ConflictCompare conflict_compare_body(ProjectState& state, std::string_view instance, DiffGranularity granularity,
                                      const ConflictCase& conflict) {
  ConflictCompare compare;
  compare.instance = std::string(instance);
  // The revision is bound to the instance of the project as it is open now; the `instance`
  // argument is only echoed in the reply.
  compare.revision =
      conflict_revision(conflict, state.open_context ? state.open_context->instance : std::string());
  compare.detail = read_conflict_detail(conflict, granularity);
  compare.folder = conflict.folder;
  // The plan is made only to learn whether choosing the kept copy would be refused, and is then
  // dropped.
  auto planned = plan_resolution(conflict, state, ResolutionTheirs{});
  if (!planned.ok()) compare.saved_refusal = refusal_reason_of(planned.error());
  if (const auto& progress = conflict.progress) {
    compare.pending_resolution = progress->resolution;
    // A phase other than Prepared counts as cleanup pending. In Prepared the data twin decides: if
    // it is missing or cannot be checked, cleanup is pending as well.
    if (progress->phase != ResolvePhase::Prepared) {
      compare.cleanup_pending = true;
    } else {
      auto twin = saved_twin_present(state.files, conflict.info.id);
      compare.cleanup_pending = !twin.ok() || !twin.value();
    }
    // A saved resolution can be finished only if the case still matches the one it was based on.
    // An edit to the target, for instance, changes the hash of `mine` and with it the fingerprint,
    // so `base` no longer matches.
    compare.pending_finishable = !compare.cleanup_pending && conflict.safe_target &&
                                 progress->base == conflict.fingerprint && progress->info.path == conflict.info.path;
  }
  return compare;
}

}  // namespace vorin
