#include "core/editing/doc_operations.hpp"

#include "base/log_line.hpp"
#include "core/binder/binder_places.hpp"
#include "core/values/content_hash.hpp"
#include "core/editing/doc_load.hpp"
#include "core/documents/document.hpp"
#include "core/binder/file_names.hpp"
#include "core/project/locked_operation.hpp"
#include "core/project/project_hooks.hpp"
#include "core/project/project_log_text.hpp"
#include "core/project/project_rescan.hpp"
#include "core/editing/recovery_copy.hpp"
#include "core/editing/safety_copy_names.hpp"
#include "core/files/project_files_batch.hpp"
#include "core/parallel/worker_pool.hpp"
#include "core/files/read_within_cap.hpp"

namespace vorin {

namespace {

// A document's file as found on disk.
struct DiskDoc {
  std::string path;
  std::string bytes;
  FrontMatterSplit split;  // slices of `bytes`
  std::string hash;        // of the body
};

// The node must be a document; a missing file is `not_found` with the id.
Result<DiskDoc> read_disk_doc(ProjectState& state, std::string_view id) {
  const StoredNode* node = TRY(project_find_node(state, id));
  TRY(require_document(*node));
  DiskDoc doc;
  doc.path = node->path;
  auto bytes = TRY(project_files_read_regular_opt(state.files, doc.path, kDocumentReadCap));
  if (!bytes) return AppError::not_found(std::string(id));
  doc.bytes = std::move(*bytes);
  doc.split = read_document_lenient(doc.bytes);
  doc.hash = content_hash(doc.split.body);
  return doc;
}

// The front matter exactly as on disk, then the new body.
std::string text_with_body(const FrontMatterSplit& split, std::string_view body) {
  std::string text(split.head);
  if (split.has_front_matter && !body.empty() && !split.head.ends_with('\n')) text.append(split.eol);
  text.append(body);
  return text;
}

void record_writing(ProjectState& state, const std::string& id, const Counts& before, const Counts& after) {
  for (auto hook : project_hooks().doc_written) hook(state, id, before, after);
}

// The disk version kept beside the project's other conflict copies.
Result<std::string> keep_disk_version(ProjectState& state, const DiskDoc& disk, std::string_view id,
                                      std::int64_t seconds) {
  const std::string path = TRY(
      safety_copy_write(state.files, kConflictCopyFolder, conflict_copy_base(disk.path, id, seconds), disk.bytes));
  log_line("conflict on " + project_files_display_path(disk.path) + ": disk version saved to " +
           project_files_display_path(path));
  return path;
}

// The submitted text exists nowhere else until the writer resolves what stopped the save.
// Answers the recovery copy's path, or none when it could not be written.
std::optional<std::string> keep_unsaved_text(ProjectState& state, std::string_view id, std::string_view title,
                                             std::string_view body, std::int64_t seconds) {
  auto kept = recovery_copy_save(state.files, id, title, body, seconds);
  if (!kept.ok()) {
    log_line("unsaved text of " + id_text(state.files, id) +
             " not kept in recovery: " + app_error_text(state.files, kept.error()));
    return std::nullopt;
  }
  return std::move(kept).value();
}

// Links the disk version a save kept to the writer's text from that save, so that the
// conflict shows that text as the writer's own even after the program starts again.
// Without the link the conflict still reads; only the writer's text is then not offered.
void link_kept_text(ProjectState& state, const std::string& copy, const std::string& kept) {
  auto linked = project_files_write_recorded(state.files, kept_text_link_path(copy), kept);
  if (!linked.ok()) {
    log_line("conflict copy " + project_files_display_path(copy) +
             " not linked to the unsaved text: " + app_error_text(state.files, linked.error()));
  }
}

// Another program's saves that may land between the look at the file and the
// replacement before the save gives up as busy.
constexpr int kWriteTries = 4;

Result<WriteResult> doc_write_locked(ProjectState& state, std::string_view id, std::string_view body,
                                     std::string_view base_hash) {
  for (int attempt = 0; attempt < kWriteTries; ++attempt) {
    auto found = read_disk_doc(state, id);
    if (!found.ok()) {
      if (is_busy_error(found.error())) return WriteResult{WriteBusy{}};
      if (found.error().kind() == ErrorKind::NotFound || is_too_large_error(found.error())) {
        // Deleted by another program, or grown past what a document may be: the
        // text stays in the recovery store.
        auto node = store_find_node(state.store, id);
        const std::string title = node.ok() ? node_display_title(*node.value()) : std::string(id);
        keep_unsaved_text(state, id, title, body, unix_seconds(state.clock->now_system()));
      }
      return std::move(found).error();
    }
    const DiskDoc& disk = found.value();

    if (body == disk.split.body) {
      TRY(doc_load_bytes(state, id, disk.path, disk.bytes));
      return WriteResult{WriteWritten{disk.hash, store_node_counts(state.store, id), std::nullopt}};
    }

    if (base_hash != disk.hash) {
      const std::int64_t seconds = unix_seconds(state.clock->now_system());
      const StoredNode* node = TRY(store_find_node(state.store, id));
      const std::optional<std::string> kept = keep_unsaved_text(state, id, node_display_title(*node), body, seconds);
      const std::string copy = TRY(keep_disk_version(state, disk, id, seconds));
      if (kept) link_kept_text(state, copy, *kept);
      TRY(doc_load_bytes(state, id, disk.path, disk.bytes));
      return WriteResult{WriteConflict{disk.hash, copy}};
    }

    const StoredNode* node = TRY(store_find_node(state.store, id));
    const Counts before = node->doc() != nullptr && node->doc()->hash == disk.hash ? node->doc()->counts
                                                                                   : count_text(disk.split.body);
    const bool counts_as_writing = !is_codex_entry(*node) && !is_research_node(*node);
    const std::string text = text_with_body(disk.split, body);
    if (Status fits = check_document_size(id, text.size()); !fits.ok()) {
      keep_unsaved_text(state, id, node_display_title(*node), body, unix_seconds(state.clock->now_system()));
      return std::move(fits).error();
    }
    // Replaced only while the file still holds what was read: a save by another
    // program in the meantime is looked at again like any changed file.
    // The store's record of the new text is made on a pool thread while the file is written.
    std::optional<DocRecord> record;
    PoolWork prepare([&] { record = doc_record_of_bytes(disk.path, text); });
    const bool prepared_aside = prepare.hand_out(1) > 0;
    auto written = project_files_write_recorded_if(state.files, disk.path, text, disk.bytes);
    if (prepared_aside) prepare.wait_for_helpers();
    if (!written.ok()) {
      if (is_busy_error(written.error())) return WriteResult{WriteBusy{}};
      // Refused (a file its owner may not write) or failed: the text stays in the recovery store.
      keep_unsaved_text(state, id, node_display_title(*node), body, unix_seconds(state.clock->now_system()));
      return std::move(written).error();
    }
    if (!written.value()) continue;
    if (!prepared_aside || prepare.failure()) record = doc_record_of_bytes(disk.path, text);
    TRY(doc_load_record(state, id, std::move(record), text));
    const StoredNode* loaded = TRY(store_find_node(state.store, id));
    if (loaded->doc() == nullptr) return AppError::invalid(std::string(id) + " is a folder");
    const Counts after = loaded->doc()->counts;
    // The store hashed the body as it loaded it.
    std::string hash = loaded->doc()->hash;
    if (counts_as_writing) record_writing(state, std::string(id), before, after);
    return WriteResult{WriteWritten{std::move(hash), after, std::nullopt}};
  }
  return WriteResult{WriteBusy{}};
}

}  // namespace

Result<DocRead> doc_read(OpenProject& project, std::string_view id) {
  return run_locked_doc_operation(project, id, [&](ProjectState& state) -> Result<DocRead> {
    const StoredNode* node = TRY(project_find_node(state, id));
    TRY(require_document(*node));
    TRY(node_reload(state, id));
    node = TRY(store_find_node(state.store, id));
    const DocData* doc = node->doc();
    if (doc == nullptr) return AppError::invalid(std::string(id) + " is a folder");
    return DocRead{doc_meta_view(*node), doc->body, doc->hash};
  });
}

Result<WriteResult> doc_write(OpenProject& project, std::string_view id, std::string_view body,
                              std::string_view base_hash) {
  auto result = run_locked_doc_operation(project, id, [&](ProjectState& state) {
    return doc_write_locked(state, id, body, base_hash);
  });
  if (result.ok()) {
    if (const auto* conflict = std::get_if<WriteConflict>(&result.value())) {
      // The copy reaches the conflict tracking as a copy the watcher found would.
      std::vector<ProjectEvent> events;
      {
        ProjectGuard state = project_lock(project);
        for (auto hook : project_hooks().copies_kept) hook(*state, {conflict->saved_to}, events);
      }
      emit_project_events(std::move(events), project.emitter);
    }
  }
  return result;
}

Status check_document_size(std::string_view id, std::uint64_t size) {
  if (size <= kDocumentReadCap) return {};
  return AppError::invalid(std::string(id) + " would be larger than " +
                           std::to_string(kDocumentReadCap / (1024 * 1024)) + " MB, too large for a document");
}

namespace {

// write_doc_bodies; with `look_again`, a file found changed at the last moment is
// read once more and written alone when its body is still the one the edit was
// made from (another program changed only its front matter).
Result<std::vector<BodyWrite>> write_bodies(ProjectState& state, std::span<const BodyEdit> edits, bool look_again) {
  std::vector<BodyWrite> out(edits.size());
  // The documents whose files are to be written: which edit, the file as read, its new text.
  struct Pending {
    std::size_t edit;
    DiskDoc disk;
    std::string text;
  };
  std::vector<Pending> pending;
  for (std::size_t i = 0; i < edits.size(); ++i) {
    const BodyEdit& edit = edits[i];
    auto found = read_disk_doc(state, edit.id);
    if (!found.ok()) {
      if (found.error().kind() == ErrorKind::NotFound && store_find_node(state.store, edit.id).ok()) {
        out[i].changed_outside = true;
        continue;
      }
      return std::move(found).error();
    }
    DiskDoc& disk = found.value();
    if (edit.body == disk.split.body || disk.hash != edit.base_hash) {
      TRY(doc_load_bytes(state, edit.id, disk.path, disk.bytes));
      out[i].changed_outside = edit.body != disk.split.body;
      continue;
    }
    std::string text = text_with_body(disk.split, edit.body);
    TRY(check_document_size(edit.id, text.size()));
    pending.push_back(Pending{i, std::move(disk), std::move(text)});
  }
  std::vector<FilePut> puts;
  puts.reserve(pending.size());
  for (const Pending& one : pending) puts.push_back(FilePut{one.disk.path, one.text, one.disk.bytes, true});
  std::vector<std::optional<bool>> landed(pending.size());
  Status batch = project_files_put_batch(state.files, puts, [&](std::size_t k, bool made) { landed[k] = made; });
  for (std::size_t k = 0; k < pending.size(); ++k) {
    if (!landed[k]) continue;
    const Pending& one = pending[k];
    const std::string& id = edits[one.edit].id;
    if (!*landed[k] && look_again && batch.ok()) {
      std::vector<BodyWrite> alone = TRY(write_bodies(state, edits.subspan(one.edit, 1), false));
      out[one.edit] = std::move(alone.front());
      continue;
    }
    if (!*landed[k]) {
      // Saved or removed by another program at the last moment: the store follows the file.
      if (auto reloaded = node_reload(state, id); !reloaded.ok() && reloaded.error().kind() != ErrorKind::NotFound) {
        return std::move(reloaded).error();
      }
      out[one.edit].changed_outside = true;
      continue;
    }
    TRY(doc_load_bytes(state, id, one.disk.path, one.text));
    const StoredNode* node = TRY(store_find_node(state.store, id));
    out[one.edit].change = DocChange{id, node->doc()->hash, node->doc()->counts};
  }
  if (!batch.ok()) return std::move(batch).error();
  return out;
}

}  // namespace

Result<BodyWrite> write_doc_body(ProjectState& state, std::string_view id, std::string_view body,
                                 std::string_view base_hash) {
  const BodyEdit edit{std::string(id), std::string(body), std::string(base_hash)};
  std::vector<BodyWrite> written = TRY(write_bodies(state, std::span<const BodyEdit>(&edit, 1), false));
  return std::move(written.front());
}

Result<std::vector<BodyWrite>> write_doc_bodies(ProjectState& state, std::span<const BodyEdit> edits) {
  return write_bodies(state, edits, true);
}

Result<std::string> recovery_save(OpenProject& project, std::string_view id, std::string_view title,
                                  std::string_view body) {
  ProjectGuard state = project_lock(project);
  return recovery_copy_save(state->files, id, title, body, unix_seconds(state->clock->now_system()));
}

bool project_ready(OpenProject& project) {
  ProjectGuard state = project_lock(project);
  return !state->rescan_pending;
}

Status check_body_base_hash(ProjectState& state, std::string_view id, std::string_view base_hash) {
  const DiskDoc disk = TRY(read_disk_doc(state, id));
  if (disk.hash != base_hash) return AppError::conflict(std::string(id));
  return {};
}

}  // namespace vorin
