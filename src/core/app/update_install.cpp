/*
 * Carries a ready package through the install and records how it went in the phase and the restart
 * note. install_ready_update takes the payload, runs the hooks and has installer_didnt_start put
 * the state back after a failure; take_update_restart later consumes the note. The runtime is
 * changed under the service's lock, and where a status is published, that happens after the
 * unlock.
 */
#include "core/app/update_install.hpp"

#include <atomic>

#include "base/log_line.hpp"

namespace vorin {
namespace {

std::atomic<bool> restart_requested{false};

}  // namespace

bool update_restart_flag() { return restart_requested.load(); }

InstallOutcome install_ready_update(UpdateService& service, const std::optional<std::string>& open_project, bool busy,
                                    const InstallHooks& hooks) {
  const UpdateStatus status = service.status();
  // `busy` is reported only when a package is ready; with nothing ready the refusal says false
  // even during a long job.
  if (status.state != UpdatePhase::Ready || busy) return InstallRefused{status.state == UpdatePhase::Ready};
  // The phase is tested again under the lock, as it may have changed since the status was read: of
  // two callers at once, the second finds Installing and is refused.
  auto payload = take_ready_payload(service, open_project);
  if (!payload) return InstallRefused{false};
  if (hooks.close_project) hooks.close_project();
  if (hooks.save_window_state) hooks.save_window_state();
  // A missing install hook counts as a failure, so the phase does not stay at Installing.
  const bool failed = !hooks.install_package || hooks.install_package(payload->second);
  if (!failed) return InstallStarted{};
  // The note and the phase are left alone here, since the restart still needs the note.
  if (hooks.restart_flag && hooks.restart_flag()) return InstallRestarts{};
  return InstallerDidntStart{installer_didnt_start(service)};
}

std::optional<std::pair<std::string, std::string>> take_ready_payload(UpdateService& service,
                                                                      const std::optional<std::string>& open_project) {
  auto lock = service.lock();
  UpdateRuntime& runtime = service.runtime(lock);
  if (runtime.phase != UpdatePhase::Ready || !runtime.ready_package || !runtime.offer) return std::nullopt;
  // Copied, not moved: the package stays in the runtime for another try after a failed install.
  std::string bytes = *runtime.ready_package;
  runtime.file.restart = RestartNote{semantic_version_text(service.running_version()), runtime.offer->version,
                                     open_project};
  runtime.phase = UpdatePhase::Installing;
  runtime.failure.reset();
  // Saved before the hooks run, because the process may end during the install.
  service.save_locked();
  const UpdateStatus status = service.status_locked();
  std::string version = runtime.offer->version;
  lock.unlock();
  service.publish(status);
  return std::pair{std::move(version), std::move(bytes)};
}

UpdateStatus installer_didnt_start(UpdateService& service) {
  auto lock = service.lock();
  UpdateRuntime& runtime = service.runtime(lock);
  // A note left behind would make the next start report a restart that did not take place.
  runtime.file.restart.reset();
  runtime.phase = UpdatePhase::Ready;
  runtime.failure = UpdateFailure::Install;
  service.save_locked();
  const UpdateStatus status = service.status_locked();
  lock.unlock();
  service.publish(status);
  log_line("update: the installer didn't start");
  return status;
}

std::optional<UpdateRestart> take_update_restart(UpdateService& service) {
  auto lock = service.lock();
  UpdateRuntime& runtime = service.runtime(lock);
  if (!runtime.file.restart) return std::nullopt;
  RestartNote note = std::move(*runtime.file.restart);
  runtime.file.restart.reset();
  const auto to = parse_semantic_version(note.to);
  // With a note to "1.2.0" while 1.1.0 still runs, `ok` is false and last_found stays; a `to` that
  // does not parse is treated the same way.
  const bool ok = to && *to == service.running_version();
  if (ok) runtime.file.last_found.reset();
  service.save_locked();
  return UpdateRestart{std::move(note.from), std::move(note.to), ok, std::move(note.reopen)};
}

}  // namespace vorin
