#pragma once
// Making versions: the one way anything records a version of the project.
// The functions marked "held" expect the caller to hold the history lock
// (HistoryGuard); the others take it themselves. No version (none) means
// nothing changed, or the history could not make one now.

#include <optional>
#include <string>

#include "base/result.hpp"
#include "core/project/history_context.hpp"
#include "core/history/history_records.hpp"
#include "core/history/project_history.hpp"

namespace vorin {

// Held. The core routine: commits the work tree, keeps the checkpoint clock
// and the last history error, and queues "vorin://committed".
Result<std::optional<Version>> make_version(HistoryContext& context, VersionKind kind,
                                            std::optional<CheckpointReason> reason, std::optional<std::string> title,
                                            std::optional<std::string> origin, bool force);
// Held. make_version without an origin.
Result<std::optional<Version>> history_run_default(HistoryContext& context, VersionKind kind,
                                                   std::optional<CheckpointReason> reason,
                                                   std::optional<std::string> title, bool force);
// Held. None when there is no history; else history_run_default, not forced.
Result<std::optional<Version>> make_version_if_ready(HistoryContext& context, VersionKind kind,
                                                     std::optional<std::string> title);
// Held. Writes the project's pending saves, then a checkpoint with the reason.
Result<std::optional<Version>> checkpoint(HistoryContext& context, CheckpointReason reason);
// Held. None when there is no history; else checkpoint.
Result<std::optional<Version>> checkpoint_if_ready(HistoryContext& context, CheckpointReason reason);
// Held. An applied change's version (kind apply), with its title and origin.
Result<std::optional<Version>> record_apply_version_locked(HistoryContext& context, std::optional<std::string> title,
                                                           std::optional<std::string> origin);
Result<std::optional<Version>> record_apply_version(HistoryContext& context, std::optional<std::string> title,
                                                    std::optional<std::string> origin);

// Held. None when there is no history; else the pending saves written and a
// checkpoint made even when nothing changed since the last version.
Result<std::optional<Version>> forced_checkpoint_if_ready(HistoryContext& context, CheckpointReason reason);

// The checkpoint the front end asks for.
Result<std::optional<Version>> history_checkpoint(HistoryContext& context, CheckpointReason reason);
// The checkpoint when the project closes; a failure is only logged.
void checkpoint_on_close(HistoryContext& context);
// The checkpoint when the window loses the focus (blur), after a forced flush.
Status checkpoint_in_background(HistoryContext& context);
// A named snapshot, always made, with its "snap/" tag.
Result<Version> history_snapshot(HistoryContext& context, std::optional<std::string> title);

}  // namespace vorin
