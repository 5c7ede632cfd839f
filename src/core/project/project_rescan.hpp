#pragma once
// Running the rescan pass on an open project and putting its result in place.
// Every function here runs under the project lock.

#include <optional>
#include <string_view>
#include <vector>

#include "core/values/external_change.hpp"
#include "core/project/project_state.hpp"

namespace vorin {

// Replaces the store with a fresh pass and gives the previous store; a failed
// pass is logged, leaves the store and marks a rescan pending, and gives none.
std::optional<NodeStore> project_rescan(ProjectState& state);
// The rescan and the change records between the old and the new store.
std::vector<ExternalChange> project_rescan_and_diff(ProjectState& state);
// One step of the external-change poller: while a rescan is pending, the
// rescan's "vorin://external-change" events and the queued Codex events.
std::vector<ProjectEvent> project_poll_changes(ProjectState& state);
// The node of an id, after a pending rescan when the store lacks it.
Result<const StoredNode*> project_find_node(ProjectState& state, std::string_view id);

// Re-reads "vorin.yaml" into the state; true when it differed.
Result<bool> project_reload_config(ProjectState& state);

// The "vorin://external-change" event of one record.
ProjectEvent external_change_event(const ExternalChange& change);

}  // namespace vorin
