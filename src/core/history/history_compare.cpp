/*
 * Fetches two texts of one document and hands them to the differ. The old text comes from a
 * version; the new one comes from a second version or, when none is named, from the open project.
 * Both texts are copied out under their locks, and the comparison runs after the locks are
 * released, so a long diff holds up no one.
 */
#include "core/history/history_compare.hpp"

#include "core/history/text_diff.hpp"
#include "core/history/version_reading.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

Result<Diff> history_compare(HistoryContext& context, std::string_view doc_id, std::string_view from,
                              const std::optional<std::string>& to, DiffGranularity granularity) {
  // Both ids are parsed before any lock is taken, so a malformed one fails without waiting for the
  // history.
  const git_oid from_commit = TRY(parse_version_id(from));
  std::optional<git_oid> to_commit;
  if (to) to_commit = TRY(parse_version_id(*to));
  std::optional<std::string> old_text;
  std::optional<std::string> new_text;
  {
    HistoryGuard guard(context);
    ProjectHistory* history = context.history.get();
    if (history == nullptr) return history_io_error(kHistoryUnavailable);
    if (!commit_exists(*history, from_commit)) return unknown_version_error();
    if (to_commit && !commit_exists(*history, *to_commit)) return unknown_version_error();
    auto old_body = doc_body_at(*history, from_commit, doc_id);
    if (!old_body.ok()) return history_store_error(old_body.error(), history->git_dir);
    old_text = std::move(old_body).value();
    if (to_commit) {
      auto new_body = doc_body_at(*history, *to_commit, doc_id);
      if (!new_body.ok()) return history_store_error(new_body.error(), history->git_dir);
      new_text = std::move(new_body).value();
    }
  }
  // The history lock is already released here, so the project lock is taken alone. A missing node
  // or a folder leaves new_text empty.
  if (!to_commit) {
    ProjectGuard state = history_project_lock(context);
    const auto found = state->store.nodes.find(std::string(doc_id));
    if (found != state->store.nodes.end() && found->second.doc() != nullptr) new_text = found->second.doc()->body;
  }
  // Absent on both sides is an error; absent on one side counts as an empty text, so the diff
  // shows the whole document as added or removed.
  if (!old_text && !new_text) return AppError::not_found(std::string(doc_id));
  return diff_for_history(old_text.value_or(""), new_text.value_or(""), granularity);
}

}  // namespace vorin
