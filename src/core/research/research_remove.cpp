/*
 * Takes one research file away in steps: check the path against the listing, ask the history for a
 * checkpoint, delete the file or move it to the kept folder, then refresh the store and the
 * listing. The project lock is released between these steps while the history lock stays, so the
 * file's presence is tested again before it is touched.
 */
#include "core/research/research_remove.hpp"

#include <mutex>

#include "base/log_line.hpp"
#include "core/binder/file_names.hpp"
#include "core/project/open_project.hpp"
#include "core/research/research_hash_cache.hpp"
#include "core/stats/project_flush.hpp"
#include "core/project/project_log_text.hpp"
#include "core/project/project_rescan.hpp"
#include "core/research/research_index.hpp"
#include "core/research/research_names.hpp"
#include "core/trash/kept_copy.hpp"

namespace vorin {
namespace {

// Asks for the checkpoint; true when the history's newest version holds `path`.
Result<bool> history_holds(HistoryContext& context, DeleteHistory& history, std::string_view path,
                           std::optional<Version>& checkpoint) {
  {
    // The block ends the project lock before the checkpoint is requested.
    ProjectGuard state = history_project_lock(context);
    project_flush_due(*state);
  }
  checkpoint = TRY(history.checkpoint_before_research_remove());
  const auto held = TRY(history_held_paths(history, checkpoint.has_value(), "research removal"));
  // When no set of held paths comes back the answer is false, so in doubt the file is kept.
  return held && held->count(std::string(path)) != 0;
}

KeptPlace research_kept_place(std::string_view path, std::string_view kept_folder) {
  // "research/web/a.tar.gz" gives the folder "research/web" below the kept folder, the stem
  // "a.tar" and the extension ".gz".
  const auto [parent, name] = split_parent(path);
  return {join_rel_path(kept_folder, parent), std::string(file_stem(name)), std::string(file_extension_with_dot(name))};
}

}  // namespace

Result<ResearchRemoved> research_remove_with_history(HistoryContext& context, DeleteHistory* history,
                                                    std::string_view path) {
  if (!is_valid_research_path(path)) return AppError::invalid(std::string(path) + " is not a research file");
  HistoryGuard history_lock(context);
  // An unusable history is treated like none at all: no checkpoint, and the file is moved.
  if (history != nullptr && !history->usable()) history = nullptr;
  {
    ProjectGuard state = history_project_lock(context);
    const std::vector<ResearchItem> items = TRY(research_index_items(*state));
    TRY(research_item_at_path(items, path));
  }
  ResearchRemoved result;
  bool remove = false;
  if (history != nullptr) remove = TRY(history_holds(context, *history, path, result.checkpoint));
  const std::string kept_folder = kept_folder_for(context.clock->now_local());

  ProjectGuard state = history_project_lock(context);
  // The file may have gone since the listing was read. Then neither branch runs, and the call
  // still succeeds with the current listing.
  const auto entry = TRY(project_files_stat(state->files, path));
  if (entry && remove) {
    TRY(project_files_remove_file(state->files, path));
  } else if (entry) {
    const std::string kept = TRY(move_to_kept(state->files, path, research_kept_place(path, kept_folder)));
    log_line(project_files_name_key(state->files, path) + " isn't in History: kept as " +
             project_files_name_key(state->files, kept));
    result.kept.push_back(kept);
  }
  // Dropped with the file, so the cache keeps no hash for a path that was taken away.
  research_hashes_of(*state).erase(std::string(path));
  (void)project_rescan(*state);
  result.listing = TRY(research_index_scan(*state));
  return result;
}

Result<ResearchRemoved> research_remove(OpenProject& project, const std::string& path) {
  // The pointer passed on is never null here; whether the history can be used is decided by the
  // callee.
  VersionDeleteHistory history(*project.history);
  return research_remove_with_history(*project.history, &history, path);
}

}  // namespace vorin
