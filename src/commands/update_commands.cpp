// The updater's commands. The service is made on the first of them and kept for the process;
// on this system it is off from the start (the reason is in its status), so a check answers
// the status as it is, an install finds nothing ready and no restart note is taken.

#include <memory>
#include <mutex>
#include <optional>

#include "base/log_line.hpp"
#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/app/app_identity.hpp"
#include "core/app/data_folders.hpp"
#include "core/app/update_service.hpp"
#include "core/files/disk_fs.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

constexpr const char* kUpdateChanged = "vorin://update-changed";

UpdateService& update_state(AppState& app) {
  static std::once_flag made;
  static std::unique_ptr<UpdateService> service;
  std::call_once(made, [&app] {
    SendEvent send = app.send_event();
    service = init_update_state(std::make_shared<DiskFs>(), app_data_root_info(app.env()), kAppVersion,
                                UpdateFlavour::Ai, update_disabled_reason(app.env()),
                                [send](const UpdateStatus& status) {
                                  if (!send || !send(kUpdateChanged, to_json_string(status))) {
                                    log_line("update: event not sent");
                                  }
                                });
  });
  return *service;
}

UpdateStatus run_update_status(AppState& app) { return update_state(app).status(); }

UpdateStatus run_update_settings_set(AppState& app, UpdateSettingsPatch patch) {
  return update_state(app).set_settings(patch);
}

// Nothing is checked while updating is off; the status is the answer and no event is sent.
IpcResult<UpdateStatus> run_update_check(AppState& app, bool manual) {
  UpdateService& service = update_state(app);
  if (service.disabled()) return service.status();
  return IpcError{ErrorKind::NotImplemented, "checking for updates is not offered on this system"};
}

Result<UpdateStatus> run_update_install(AppState& app) {
  (void)update_state(app);
  return AppError::invalid("no update is ready to install");
}

std::optional<RestartNote> run_update_take_restart(AppState& app) {
  (void)update_state(app);
  return std::nullopt;
}

const CommandDef kUpdateCommands[] = {
    {"update_status", command(run_update_status)},
    {"update_settings_set", command(run_update_settings_set, arg<UpdateSettingsPatch>("patch"))},
    {"update_check", blocking_command(run_update_check, arg<bool>("manual"))},
    {"update_install", blocking_command(run_update_install)},
    {"update_take_restart", command(run_update_take_restart)},
};

}  // namespace

void add_update_commands(CommandTable& table) { table.add(kUpdateCommands); }

}  // namespace vorin
