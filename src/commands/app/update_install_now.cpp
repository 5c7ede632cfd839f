#include "commands/app/update_install_now.hpp"

#include "commands/framework/long_job_count.hpp"

namespace vorin {

Result<UpdateStatus> install_update_now(UpdateService& service, const std::optional<std::string>& open_project,
                                        const InstallHooks& hooks) {
  // A job that starts after this is not seen: the installer closes the project first.
  const bool busy = long_job_count() != 0;
  const InstallOutcome outcome = install_ready_update(service, open_project, busy, hooks);
  if (const auto* refused = std::get_if<InstallRefused>(&outcome)) {
    return refused->busy ? AppError::busy_because("a long job is still running")
                         : AppError::invalid("no update is ready to install");
  }
  if (const auto* didnt = std::get_if<InstallerDidntStart>(&outcome)) return didnt->status;
  // The installer runs, or the application restarts: it replaces this program.
  return service.status();
}

}  // namespace vorin
