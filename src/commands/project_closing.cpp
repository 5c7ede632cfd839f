#include "commands/project_closing.hpp"

#include <optional>
#include <utility>

#include "core/log/log_line.hpp"

namespace vorin {

void close_open_project_async(AppState& app, std::shared_ptr<OpenProject> project) {
  if (!project) return;
  // Counted before the job is queued, so time spent waiting for a worker is covered too. If the
  // job never runs, the guard still ends with its last holder.
  auto guard = std::make_shared<std::optional<ProjectCloseGuard>>(begin_project_close(app.close_counter()));
  auto closed = run_blocking(app.runtime(), [project = std::move(project), guard]() mutable -> Status {
    Status status = close_project_handle(std::move(project));
    // The project is dropped: the close is over.
    guard->reset();
    return status;
  });
  // The caller gets no error, only the log does.
  if (!closed.ok()) log_line("project not closed cleanly: " + closed.error().message);
}

}  // namespace vorin
