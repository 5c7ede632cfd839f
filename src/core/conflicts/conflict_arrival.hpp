#pragma once
// Turning newly recorded sync-conflict copies into the two events that tell the front end, and
// rebuilding the conflict list after a choice. Both run under the project lock; the caller
// emits the events after releasing it.

#include <optional>
#include <string>
#include <vector>

#include "core/conflicts/conflict_list.hpp"
#include "core/conflicts/conflict_listing.hpp"
#include "core/project/project_state.hpp"

namespace vorin {

// What the conflict listing needs of the store's nodes.
ConflictNodes conflict_nodes(const NodeStore& store);

// `notices` are the project-relative paths the new copies had before they were moved into the
// conflict store. No notices, or a project that is closing: no events. Otherwise the conflict
// counter goes up and the events are "vorin://sync-conflict" (the new copies' records) and
// "vorin://conflict-arrival" (the whole list and the new ones); a listing that fails is logged
// "conflicts not listed: {}" and gives no events.
std::vector<ProjectEvent> conflict_arrival_events(ProjectState& state, const std::vector<std::string>& notices);

// The conflict counter goes up and the current list is answered; a listing that fails is logged
// "conflicts not listed after choice: {}" and answers nothing.
std::optional<ConflictList> list_sync_conflicts(ProjectState& state);

}  // namespace vorin
