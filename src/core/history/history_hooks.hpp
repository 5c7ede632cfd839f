#pragma once
// The history's part in the open project's turning points: once the project is
// closed and its lock released, the history job is stopped and what no version
// holds yet is made one.

#include "core/project/project_hooks.hpp"

namespace vorin {

void register_history_hooks(ProjectHooks& hooks);

}  // namespace vorin
