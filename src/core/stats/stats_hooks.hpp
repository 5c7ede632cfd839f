#pragma once
// The statistics' part in the open project's turning points: a fresh session
// when the project opens, the totals since midnight forgotten when the device
// (which names the log) changes, a document's written change counted, the
// pending rows written when it closes.

#include "core/project/project_hooks.hpp"

namespace vorin {

void register_stats_hooks(ProjectHooks& hooks);

}  // namespace vorin
