#pragma once
// Installing the ready package, on the user's word. Before the installer takes over, a restart
// note goes into "update.json" (from which version, to which, and the project folder that was
// open), the open project is closed as at exit and the window state is saved. After the
// restart the note is handed over once, telling whether the new version is the one running.

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "core/app/update_service.hpp"

namespace vorin {

// What the command layer hands to the install, in the order they are used.
struct InstallHooks {
  std::function<void()> close_project;
  std::function<void()> save_window_state;
  // True when the install failed.
  std::function<bool(const std::string& package)> install_package;
  std::function<bool()> restart_flag;
};

// Set when the application is about to restart after an install; nothing sets it on this
// system, so an install that fails here is always reported.
bool update_restart_flag();

struct InstallRefused {
  bool busy = false;  // a long job runs; else nothing is ready
};
struct InstallStarted {};    // the installer runs; the phase stays "installing"
struct InstallRestarts {};   // the application is restarting
struct InstallerDidntStart {
  UpdateStatus status;
};
using InstallOutcome = std::variant<InstallRefused, InstallStarted, InstallRestarts, InstallerDidntStart>;

// Blocking: the hooks run without the state lock.
InstallOutcome install_ready_update(UpdateService& service, const std::optional<std::string>& open_project, bool busy,
                                    const InstallHooks& hooks);

// The version and a copy of the ready package, with the restart note written and the phase
// "installing"; none unless a package is ready.
std::optional<std::pair<std::string, std::string>> take_ready_payload(UpdateService& service,
                                                                      const std::optional<std::string>& open_project);

// Back to "ready" with the failure "install" and no restart note; the package stays.
UpdateStatus installer_didnt_start(UpdateService& service);

// The restart note, taken out of "update.json" (once); none when there is none.
struct UpdateRestart {
  std::string from;
  std::string to;
  bool ok = false;  // the running version is `to`
  std::optional<std::string> reopen;
  bool operator==(const UpdateRestart&) const = default;
};

constexpr auto json_form(JsonFormOf<UpdateRestart>) {
  return json_record("UpdateRestart", json_field("from", &UpdateRestart::from), json_field("to", &UpdateRestart::to),
                     json_field("ok", &UpdateRestart::ok), json_field("reopen", &UpdateRestart::reopen));
}

std::optional<UpdateRestart> take_update_restart(UpdateService& service);

}  // namespace vorin
