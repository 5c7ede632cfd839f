#pragma once
// Making versions: the one way anything records a version of the project.
// The functions marked "held" expect the caller to hold the history lock
// (HistoryGuard); the others take it themselves. No version (none) means
// nothing changed, or the history could not make one now.

#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "core/project/history_context.hpp"
#include "core/history/history_records.hpp"
#include "core/history/project_history.hpp"

namespace vorin {

// A version (none: nothing changed, or none could be made now) and the write
// counter as it read when that version's comparison of the whole work tree with
// the index began (none: no comparison ran).
struct MadeVersion {
  std::optional<Version> version;
  std::optional<std::uint64_t> compared_at;
};

// What a change made under the history lock knows of the work tree: since the
// last comparison of the whole work tree it wrote only `paths`, and the write
// counter reads `generation` unless something else was written meanwhile.
struct KnownChanges {
  std::uint64_t generation = 0;
  std::vector<std::string> paths;
};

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
// Held. The same, telling where its comparison began; the index it leaves is
// written by the version made next.
Result<MadeVersion> checkpoint_compared(HistoryContext& context, CheckpointReason reason);
// Held. A version (not forced) that compares only the known paths with the index
// while the write counter still reads the known generation, otherwise the whole work tree.
Result<std::optional<Version>> make_version_after(HistoryContext& context, VersionKind kind,
                                                  std::optional<std::string> title, const KnownChanges& known);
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
