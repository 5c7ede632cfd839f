#pragma once
// The revision rounds' part in the open project's watch: a round changed from
// outside (the first path below ".vorin/revisions" that is no temporary file,
// conflict copy, folder or own write) tells the history job through the write
// counter, drops the cached round states and sends the rounds as they now stand.

#include "core/project/project_hooks.hpp"

namespace vorin {

void register_revision_hooks(ProjectHooks& hooks);

}  // namespace vorin
