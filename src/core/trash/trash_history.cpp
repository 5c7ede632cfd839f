/*
 * Answers a permanent delete's questions from the project's own history: the two checkpoint calls
 * differ only in their reason, and the held files are read by going from the head commit to its
 * tree and then to that tree's files.
 */
#include "core/trash/trash_history.hpp"

#include "core/project/history_context.hpp"
#include "core/history/version_making.hpp"
#include "core/history/version_reading.hpp"

namespace vorin {

Result<std::optional<Version>> VersionDeleteHistory::checkpoint_before_delete() {
  return history_run_default(*context_, VersionKind::Checkpoint, CheckpointReason::BeforeDelete, std::nullopt, true);
}

Result<std::optional<Version>> VersionDeleteHistory::checkpoint_before_research_remove() {
  return history_run_default(*context_, VersionKind::Checkpoint, CheckpointReason::BeforeResearchRemove, std::nullopt,
                             true);
}

Result<std::optional<VersionPaths>> VersionDeleteHistory::head_version_paths() {
  ProjectHistory* history = context_->history.get();
  // A missing history is an error, while one without a head commit answers none.
  // trash_delete_or_empty asks usable() first, so it doesn't come here without a history.
  if (history == nullptr) return history_io_error(kHistoryUnavailable);
  const auto head = history_head_commit(*history);
  if (!head) return std::optional<VersionPaths>();
  auto tree = commit_tree(*history, *head);
  if (!tree.ok()) return history_store_error(tree.error(), history->git_dir);
  auto files = version_files(*history, tree.value());
  if (!files.ok()) return history_store_error(files.error(), history->git_dir);
  VersionPaths paths;
  for (const VersionFile& file : files.value()) paths.insert(file.path);
  return std::optional<VersionPaths>(std::move(paths));
}

bool VersionDeleteHistory::usable() { return context_->history != nullptr; }

}  // namespace vorin
