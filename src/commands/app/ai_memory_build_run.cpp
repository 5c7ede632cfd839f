/*
 * The work splits in two: whatever needs the open project is copied or shared out under the slot,
 * then the slot is released and the build runs on those locals. During the build the project is
 * reached through `live_ids`, which takes the slot again for a moment to check that the same
 * project is still open.
 */
#include "commands/app/ai_memory_build_run.hpp"

#include <memory>

#include "commands/app/ai_service_handle.hpp"
#include "commands/framework/long_job_count.hpp"
#include "core/ai/build_ai_memory.hpp"
#include "core/project/open_project.hpp"

namespace vorin {
namespace {

// The ids of the project the build started on, while it is still the open one.
std::function<std::optional<std::set<std::string>>()> live_ids_of(AppState& state,
                                                                  std::weak_ptr<OpenProject> started_on) {
  // The weak pointer lets the project be closed during a build: this callback doesn't keep it
  // alive.
  return [&state, started_on = std::move(started_on)]() -> std::optional<std::set<std::string>> {
    std::shared_ptr<OpenProject> project;
    {
      auto slot = state.lock_project_slot();
      // A closed or replaced project gives nullopt, so another project's ids can't be mistaken for
      // this one's.
      if (slot.empty() || slot.project() != started_on.lock()) return std::nullopt;
      project = slot.project();
    }
    return read_project_for_ai(*project);
  };
}

}  // namespace

Result<AiMemoryBuilt> run_memory_build(AppState& state, const AiModelRef& model, AiMemoryScope scope,
                                       std::uint32_t job) {
  const LongJobTicket ticket;
  auto service = TRY(ai_service_handle(state));
  std::shared_ptr<ProjectFs> fs;
  MemoryBuildProject project;
  AiProjectView view;
  {
    auto slot = state.lock_project_slot();
    if (slot.empty()) return AppError::no_project();
    OpenProject& open = *slot.project();
    fs = project_fs(open);
    view = TRY(build_ai_project_view(open, *fs));
    project.id = project_lock(open)->config.id;
    project.root = project_root(open);
    project.live_ids = live_ids_of(state, slot.project());
  }
  // Raw pointers into this frame: `view` and `fs` are declared outside the slot's block so that
  // they outlive the call below.
  project.view = &view;
  project.fs = fs.get();
  return build_ai_memory(*service, project, model, scope, job, ai_memory_progress_forwarder(state.send_event()));
}

}  // namespace vorin
