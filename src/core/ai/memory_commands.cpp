/*
 * Gives an open project's commands their way into the memory functions by fetching its file system
 * and root; the status also needs a newly built project view, whose failure is passed on.
 */
#include "core/ai/memory_commands.hpp"

#include "core/ai/ai_project_view.hpp"
#include "core/ai/scene_memory_file.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

Result<AiMemoryStatus> ai_memory_status_now(OpenProject& project) {
  const auto fs = project_fs(project);
  const AiProjectView view = TRY(build_ai_project_view(project, *fs));
  return ai_memory_status_of(*fs, project_root(project), view);
}

std::optional<SceneMemory> ai_memory_read(OpenProject& project, const std::string& id) {
  const auto fs = project_fs(project);
  return read_ai_memory(*fs, project_root(project), id);
}

Result<AiMemoryStatus> clear_ai_memory(OpenProject& project) {
  const auto fs = project_fs(project);
  TRY(clear_ai_memory_files(*fs, project_root(project)));
  // Read after the removal, so the counts show the cleared state.
  return ai_memory_status_now(project);
}

}  // namespace vorin
