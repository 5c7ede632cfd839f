#pragma once
// The project index (the Codex name matcher and the mention index).
//
// STAND-IN: the index and its refresh belong to the Codex work, which has not
// landed; until then the index is empty and the refresh queues no events.

#include <vector>

#include "core/project/project_event.hpp"

namespace vorin {

struct ProjectIndex {};

inline ProjectIndex empty_project_index() { return {}; }

}  // namespace vorin
