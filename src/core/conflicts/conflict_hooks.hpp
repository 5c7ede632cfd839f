#pragma once
// The sync conflicts' part in the open project's watch: the copies found while
// opening announced when the watch starts, copies arriving from outside moved
// to the conflict store and announced, and the disk versions a write kept
// announced as arriving copies.

#include "core/project/project_hooks.hpp"

namespace vorin {

void register_conflict_hooks(ProjectHooks& hooks);

}  // namespace vorin
