#pragma once
// Moving a binder node into the project's "trash" folder and back. The node
// records in its own metadata (`trashed_from`) the folder it came from.

#include <memory>
#include <optional>
#include <string_view>

#include "base/result.hpp"
#include "core/binder/binder_records.hpp"
#include "core/project/open_project.hpp"
#include "core/trash/trash_history.hpp"
#include "core/trash/trash_records.hpp"

namespace vorin {

// Any failure after the move on disk undoes the move.
Result<BinderTree> node_trash(OpenProject& project, std::string_view id);

// Back into the folder it came from, or the manuscript root when that folder
// is gone or trashed; a failure after the move keeps the move.
Result<BinderTree> node_restore(OpenProject& project, std::string_view id);

// Deletes one top-level trash item (with an id) or the whole trash (without),
// after asking the history for a checkpoint. `history` is null when the
// project has no history; then every file is simply removed. Otherwise a file
// that the newest version does not hold is kept under ".vorin/kept".
Result<TrashDeleted> trash_delete_or_empty(HistoryContext& context, DeleteHistory* history,
                                           const std::optional<std::string>& id);

// Deleting one trashed node (`trash_delete`) or emptying the trash (`trash_empty`) of the
// open project, with the versions of its history; then the Codex refresh with its events,
// whether the delete succeeded or not.
Result<TrashDeleted> trash_delete(OpenProject& project, const std::string& id);
Result<TrashDeleted> trash_empty(OpenProject& project);

}  // namespace vorin
