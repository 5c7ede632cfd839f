/*
 * Takes the view and the root under one hold of the slot, so both describe the same project even
 * if another is opened right after.
 */
#include "commands/app/ai_view_of_open_project.hpp"

#include "core/project/open_project.hpp"

namespace vorin {

Result<AiViewOfProject> ai_view_of_open_project(AppState& state) {
  auto slot = state.lock_project_slot();
  if (slot.empty()) return AppError::no_project();
  OpenProject& project = *slot.project();
  AiViewOfProject taken;
  taken.view = TRY(build_ai_project_view(project));
  taken.root = project_root(project);
  return taken;
}

}  // namespace vorin
