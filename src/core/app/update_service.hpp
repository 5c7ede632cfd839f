#pragma once
// The updater's one state of the process: the settings and check history of "update.json", the
// phase with its failure, offer and progress, and whether updating is offered at all (decided
// once, when the service is made). Each change the front end should see is published as a
// status snapshot, sent once the state lock is released.
// While a disabled reason is present nothing is checked, downloaded or installed.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "core/app/data_folders.hpp"
#include "core/app/update_file.hpp"
#include "core/app/update_status.hpp"
#include "core/files/project_fs.hpp"

namespace vorin {

using UpdateStatusEmitter = std::function<void(const UpdateStatus&)>;

struct UpdateRuntime {
  UpdateFile file;
  UpdatePhase phase = UpdatePhase::Idle;
  std::optional<UpdateOffer> offer;
  std::optional<UpdateProgress> progress;
  std::optional<UpdateFailure> failure;
};

class UpdateService {
 public:
  UpdateService(std::shared_ptr<ProjectFs> fs, DataRoot data_root, std::string version, UpdateFlavour flavour,
                std::optional<DisabledReason> disabled, UpdateStatusEmitter emitter);

  const std::optional<DisabledReason>& disabled() const { return disabled_; }

  // The snapshot now.
  UpdateStatus status();
  // Stores what the patch gives, saves the file and publishes; answers the status.
  UpdateStatus set_settings(const UpdateSettingsPatch& patch);

 private:
  UpdateStatus status_locked() const;
  void save_locked();

  std::shared_ptr<ProjectFs> fs_;
  DataRoot data_root_;
  std::string version_;
  UpdateFlavour flavour_;
  std::optional<DisabledReason> disabled_;
  UpdateStatusEmitter emitter_;
  std::mutex mutex_;
  UpdateRuntime runtime_;
};

// Reads the file, logs the disabled reason when there is one ("update: disabled (platform)").
std::unique_ptr<UpdateService> init_update_state(std::shared_ptr<ProjectFs> fs, DataRoot data_root,
                                                 std::string_view version, UpdateFlavour flavour,
                                                 std::optional<DisabledReason> disabled, UpdateStatusEmitter emitter);

}  // namespace vorin
