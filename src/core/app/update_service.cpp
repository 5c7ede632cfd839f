/*
 * Keeps the updater's state behind one mutex and hands it out as copied snapshots. A settings
 * change is made and saved under that lock, copied by status_locked, and published once the lock
 * is released. A second mutex guards only the download thread's handle, so that waiting for the
 * thread does not hold the state lock its job may need.
 */
#include "core/app/update_service.hpp"

#include "base/log_line.hpp"

namespace vorin {

std::string running_version_text(std::string_view version) {
  return parse_semantic_version(version) ? std::string(version) : "0.0.0";
}

UpdateChannel channel_of(std::string_view version) {
  const auto parsed = parse_semantic_version(version);
  return parsed && !parsed->pre_release.empty() ? UpdateChannel::Alpha : UpdateChannel::Stable;
}

// Members are initialised in the order the class declares them: version_ comes before running_,
// which is parsed from it. An empty clock falls back to the system's UTC time.
UpdateService::UpdateService(std::shared_ptr<ProjectFs> fs, DataRoot data_root, std::string version,
                             UpdateFlavour flavour, std::optional<DisabledReason> disabled, UpdateClock clock,
                             UpdateStatusEmitter emitter)
    : fs_(std::move(fs)),
      data_root_(std::move(data_root)),
      version_(running_version_text(version)),
      running_(parse_semantic_version(version_).value_or(SemanticVersion{})),
      flavour_(flavour),
      disabled_(disabled),
      clock_(clock ? std::move(clock) : UpdateClock(now_utc)),
      emitter_(std::move(emitter)) {
  runtime_.file = load_update_file(*fs_, data_root_.path);
  runtime_.phase = disabled_ ? UpdatePhase::Disabled : UpdatePhase::Idle;
}

// The state lock is released before the join, since a job waiting for it could otherwise never
// end. The join itself is required: destroying a std::thread that is still joinable terminates the
// process.
UpdateService::~UpdateService() {
  {
    std::lock_guard lock(mutex_);
    runtime_.cancel->store(true);
  }
  join_download();
}

// Not to be called from the download thread, which would then wait for itself.
void UpdateService::start_download(std::function<void()> job) {
  std::lock_guard lock(thread_mutex_);
  // A thread that has finished stays joinable until it is joined, and assigning over a joinable
  // one terminates the process.
  if (download_.joinable()) download_.join();
  download_ = std::thread(std::move(job));
}

void UpdateService::join_download() {
  std::lock_guard lock(thread_mutex_);
  if (download_.joinable()) download_.join();
}

// The reference may be used only while `held` stays locked.
UpdateRuntime& UpdateService::runtime(const std::unique_lock<std::mutex>& held) {
  (void)held;  // proof that the caller holds the state lock
  return runtime_;
}

// The caller holds the state lock. Everything is copied, so the snapshot stays valid after the
// lock is released; a package held in memory shows only through the phase.
UpdateStatus UpdateService::status_locked() const {
  UpdateStatus status;
  status.version = version_;
  status.channel = channel_of(version_);
  status.flavour = flavour_;
  status.settings = {runtime_.file.auto_update, runtime_.file.note_seen};
  status.state = runtime_.phase;
  status.disabled = disabled_;
  if (runtime_.file.checked_at) status.checked_at = update_time_text(*runtime_.file.checked_at);
  status.offer = runtime_.offer;
  status.progress = runtime_.progress;
  status.failure = runtime_.failure;
  return status;
}

// When the data folder can't be prepared the write is not tried. The change stays in memory either
// way.
void UpdateService::save_locked() {
  if (!prepare_data_root(data_root_) || !write_update_file(*fs_, data_root_.path, runtime_.file)) {
    log_line("update: update.json not saved");
  }
}

void UpdateService::publish(const UpdateStatus& status) const {
  // Sent with the lock released: the receiver takes locks of its own.
  if (emitter_) emitter_(status);
}

UpdateStatus UpdateService::status() {
  std::lock_guard lock(mutex_);
  return status_locked();
}

UpdateStatus UpdateService::set_settings(const UpdateSettingsPatch& patch) {
  UpdateStatus status;
  {
    std::lock_guard lock(mutex_);
    if (patch.auto_update) {
      runtime_.file.auto_update = *patch.auto_update;
      // Only an automatic download stops: one the user asked for goes on.
      if (!*patch.auto_update && !runtime_.manual && runtime_.phase == UpdatePhase::Downloading) {
        // This only asks the job to stop: the snapshot taken below still says Downloading.
        runtime_.cancel->store(true);
      }
    }
    if (patch.note_seen) runtime_.file.note_seen = *patch.note_seen;
    save_locked();
    status = status_locked();
  }
  publish(status);
  return status;
}

std::unique_ptr<UpdateService> init_update_state(std::shared_ptr<ProjectFs> fs, DataRoot data_root,
                                                 std::string_view version, UpdateFlavour flavour,
                                                 std::optional<DisabledReason> disabled, UpdateStatusEmitter emitter,
                                                 UpdateClock clock) {
  if (disabled) log_line("update: disabled (" + std::string(disabled_reason_text(*disabled)) + ")");
  return std::make_unique<UpdateService>(std::move(fs), std::move(data_root), std::string(version), flavour, disabled,
                                         std::move(clock), std::move(emitter));
}

}  // namespace vorin
