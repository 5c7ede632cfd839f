/*
 * Gathers the project view, the scene memories and the dismissed names from the open project's
 * files and passes them to the collector. A failed view build is returned as the error, while an
 * unreadable dismissed list just filters nothing out.
 */
#include "core/ai/codex_suggestion_operations.hpp"

#include "core/ai/ai_project_view.hpp"
#include "core/ai/dismissed_names.hpp"
#include "core/ai/scene_memory_maps.hpp"

namespace vorin {

Result<std::vector<AiCodexCandidate>> ai_codex_candidates(OpenProject& project) {
  const auto fs = project_fs(project);
  const AiProjectView view = TRY(build_ai_project_view(project, *fs));
  const Path root = project_root(project);
  const SceneMemoryMaps memories = scene_memory_maps(root, *fs, view);
  return collect_codex_candidates(view, memories.usable, load_dismissed_names(*fs, root));
}

Status ai_codex_dismiss(OpenProject& project, const std::vector<std::string>& names) {
  const auto fs = project_fs(project);
  return dismiss_codex_names(*fs, project_root(project), names);
}

}  // namespace vorin
