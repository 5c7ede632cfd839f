#pragma once
// The project's names shortlist: reading it, replacing its names and
// toggling one name, each under the project lock held by the caller. Edits
// keep the writer's comments, blank lines and unreadable items in place; only
// a file that is not a plain list is written again whole.

#include <vector>

#include "base/result.hpp"
#include "core/names/generated_name.hpp"
#include "core/project/project_state.hpp"

namespace vorin {

Result<std::vector<GeneratedName>> names_shortlist_locked(ProjectState& state);

// Answers the given names without repeated displays.
Result<std::vector<GeneratedName>> names_shortlist_set_locked(ProjectState& state, std::vector<GeneratedName> names);

// On puts the name on the list; off takes every item of its display off.
Result<std::vector<GeneratedName>> names_shortlist_toggle_locked(ProjectState& state, const GeneratedName& name, bool on);

}  // namespace vorin
