/*
 * Runs a project-wide locked operation with an empty body, leaving the refresh to its frame.
 */
#include "core/codex/codex_after_edit.hpp"

#include "core/project/locked_operation.hpp"

namespace vorin {

void refresh_codex_after_edit(OpenProject& project) {
  run_locked_operation(project, ChangeReach::Project, [](ProjectState&) { return 0; });
}

}  // namespace vorin
