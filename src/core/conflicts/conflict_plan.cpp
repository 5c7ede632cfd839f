/*
 * Works out the text a choice would put at the target, or the refusal, without writing a file.
 * plan_resolution first rules out cases by the state of the conflict, then takes the text from the
 * kept copy or the merge, and last passes it through the check for its kind. That check also
 * guards identity: a project file, document or folder file must carry the id the target stands
 * for, and a missing document or folder id is filled in.
 */
#include "core/conflicts/conflict_plan.hpp"

#include "core/binder/folder_file.hpp"
#include "core/collections/collections_file.hpp"
#include "core/conflicts/conflict_names.hpp"
#include "core/conflicts/conflict_refusal.hpp"
#include "core/documents/doc_id_stamp.hpp"
#include "core/documents/document.hpp"
#include "core/documents/front_matter_edit.hpp"
#include "core/project/project_file.hpp"
#include "core/project/reconcile.hpp"

namespace vorin {

namespace {

AppError replacement_does_not_read() { return AppError::invalid("the replacement file does not read"); }

bool is_codex_path(std::string_view path) { return path == "codex" || path.starts_with("codex/"); }

// The kept copy's text, its front matter carrying the target's id when the target has one.
Result<std::string> theirs_for_document(const ConflictCase& conflict) {
  const std::string& theirs = *conflict.theirs;
  if (!conflict.mine) return theirs;
  auto target = read_document(*conflict.mine);
  // A target that does not read has no id to carry over; the copy goes on unchanged, and
  // checked_by_kind still tests it.
  if (!target.ok()) return theirs;
  auto chosen = read_document(theirs);
  if (!chosen.ok()) return AppError::invalid("the saved document does not read");
  const std::optional<std::string>& id = target.value().meta.id;
  if (!id || chosen.value().meta.id == id) return theirs;
  DocMeta meta = chosen.value().meta;
  meta.id = id;
  // An edit inside the existing text is tried first; where that gives nothing, the front matter is
  // written anew before the unchanged body.
  if (auto edited = edit_meta_in_text_std(theirs, chosen.value().meta, meta)) return std::move(*edited);
  return render_front_matter(meta) + std::string(chosen.value().split.body);
}

// The target's front matter (the kept copy's when the target is missing) before the merged body.
std::string merged_document(const ConflictCase& conflict, std::string_view body) {
  const std::string& source = conflict.mine ? *conflict.mine : *conflict.theirs;
  const FrontMatterSplit split = read_document_lenient(source);
  std::string text(split.head);
  // A head that ends without a line break would run into the body, so the source's own line ending
  // goes between them.
  if (split.has_front_matter && !body.empty() && !split.head.ends_with('\n')) text.append(split.eol);
  text.append(body);
  return text;
}

Result<std::string> checked_by_kind(const ConflictCase& conflict, const ProjectState& state, std::string text) {
  const ConflictInfo& info = conflict.info;
  switch (info.kind) {
    case ConflictKind::Project: {
      auto config = read_project_file(state.files.root.string(), text);
      if (!config.ok()) return replacement_does_not_read();
      if (config.value().id != state.config.id) return no_safe_place();
      return text;
    }
    case ConflictKind::Collections:
      if (!collections_read_text(text, false).ok()) return replacement_does_not_read();
      return text;
    case ConflictKind::Doc:
    case ConflictKind::Folder: {
      if (is_research_path(info.path) || is_codex_path(info.path)) return no_safe_place();
      std::optional<std::string> id;
      if (info.kind == ConflictKind::Doc) {
        auto doc = read_document(text);
        if (!doc.ok()) return replacement_does_not_read();
        id = doc.value().meta.id;
      } else {
        auto folder = read_folder_file(text);
        if (!folder.ok()) return replacement_does_not_read();
        id = folder.value().meta.id;
      }
      if (!info.doc_id) return no_safe_place();
      // With the target id "a1", a text without an id gets "a1", one with "a1" passes as it is,
      // and one with "b2" is refused, since it would put another identity at this path.
      if (!id) return info.kind == ConflictKind::Doc ? stamp_doc_id(text, *info.doc_id) : prepend_id_line(text, *info.doc_id);
      if (*id != *info.doc_id) return no_safe_place();
      return text;
    }
    case ConflictKind::Other: return text;
  }
  return text;
}

}  // namespace

Result<std::optional<std::string>> plan_resolution(const ConflictCase& conflict, const ProjectState& state,
                                                   const Resolution& resolution) {
  // Keeping mine comes before the other checks, so it passes even when the copy is a link or has
  // gone missing.
  if (std::holds_alternative<ResolutionMine>(resolution)) return std::optional<std::string>();
  if (conflict.copy_is_link) return no_safe_place();
  if (!conflict.theirs) return stale_comparison();
  // A folder file missing here may still arrive with the first sync, so none is created until that
  // is over.
  if (conflict.info.kind == ConflictKind::Folder && !conflict.mine && state.first_sync_pending)
    return AppError::sync_wait(std::string(kWaitingForSync));
  if (!conflict.safe_target) return no_safe_place();
  std::string text;
  if (const auto* merged = std::get_if<ResolutionMerged>(&resolution)) {
    text = conflict.info.kind == ConflictKind::Doc ? merged_document(conflict, merged->text) : merged->text;
  } else if (conflict.info.kind == ConflictKind::Doc) {
    text = TRY(theirs_for_document(conflict));
  } else {
    text = *conflict.theirs;
  }
  return std::optional<std::string>(TRY(checked_by_kind(conflict, state, std::move(text))));
}

}  // namespace vorin
