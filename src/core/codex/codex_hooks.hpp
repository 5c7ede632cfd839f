#pragma once
// The codex index's part in the open project's turning points: built when the
// project opens, brought up to date after every operation (as far as the
// operation's reach asks), its events taken with the operation's, and told of
// the documents a rescan or a read changed.

#include "core/project/project_hooks.hpp"

namespace vorin {

void register_codex_hooks(ProjectHooks& hooks);

}  // namespace vorin
