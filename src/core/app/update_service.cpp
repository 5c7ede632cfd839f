#include "core/app/update_service.hpp"

#include <charconv>

#include "base/log_line.hpp"

namespace vorin {
namespace {

// major.minor.patch of unsigned decimals without leading zeros, then an optional "-pre" and
// "+build" of dot-separated [0-9A-Za-z-] identifiers.
bool is_identifier_list(std::string_view text) {
  if (text.empty()) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = text.find('.', start);
    const std::string_view part = text.substr(start, dot - start);
    if (part.empty()) return false;
    for (const char c : part) {
      if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-')) return false;
    }
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

bool is_number(std::string_view part) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  return !part.empty() && error == std::errc() && end == part.data() + part.size() &&
         (part.size() == 1 || part.front() != '0');
}

bool is_semantic_version(std::string_view text) {
  std::string_view core = text.substr(0, text.find_first_of("-+"));
  std::string_view rest = text.substr(core.size());
  for (int i = 0; i < 3; ++i) {
    const std::size_t dot = core.find('.');
    if ((i < 2) == (dot == std::string_view::npos)) return false;
    if (!is_number(core.substr(0, dot))) return false;
    core = i < 2 ? core.substr(dot + 1) : std::string_view();
  }
  if (rest.starts_with('-')) {
    const std::size_t plus = rest.find('+');
    if (!is_identifier_list(rest.substr(1, plus == std::string_view::npos ? std::string_view::npos : plus - 1)))
      return false;
    rest = plus == std::string_view::npos ? std::string_view() : rest.substr(plus);
  }
  return rest.empty() || (rest.starts_with('+') && is_identifier_list(rest.substr(1)));
}

}  // namespace

std::string running_version_text(std::string_view version) {
  return is_semantic_version(version) ? std::string(version) : "0.0.0";
}

UpdateChannel channel_of(std::string_view version) {
  const std::string text = running_version_text(version);
  const std::size_t pre = text.find('-');
  return pre != std::string::npos && pre < text.find('+') ? UpdateChannel::Alpha : UpdateChannel::Stable;
}

UpdateService::UpdateService(std::shared_ptr<ProjectFs> fs, DataRoot data_root, std::string version,
                             UpdateFlavour flavour, std::optional<DisabledReason> disabled,
                             UpdateStatusEmitter emitter)
    : fs_(std::move(fs)),
      data_root_(std::move(data_root)),
      version_(running_version_text(version)),
      flavour_(flavour),
      disabled_(disabled),
      emitter_(std::move(emitter)) {
  runtime_.file = load_update_file(*fs_, data_root_.path);
  runtime_.phase = disabled_ ? UpdatePhase::Disabled : UpdatePhase::Idle;
}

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

void UpdateService::save_locked() {
  if (!prepare_data_root(data_root_) || !write_update_file(*fs_, data_root_.path, runtime_.file)) {
    log_line("update: update.json not saved");
  }
}

UpdateStatus UpdateService::status() {
  std::lock_guard lock(mutex_);
  return status_locked();
}

UpdateStatus UpdateService::set_settings(const UpdateSettingsPatch& patch) {
  UpdateStatus status;
  {
    std::lock_guard lock(mutex_);
    if (patch.auto_update) runtime_.file.auto_update = *patch.auto_update;
    if (patch.note_seen) runtime_.file.note_seen = *patch.note_seen;
    save_locked();
    status = status_locked();
  }
  // Sent with the lock released: the receiver takes locks of its own.
  if (emitter_) emitter_(status);
  return status;
}

std::unique_ptr<UpdateService> init_update_state(std::shared_ptr<ProjectFs> fs, DataRoot data_root,
                                                 std::string_view version, UpdateFlavour flavour,
                                                 std::optional<DisabledReason> disabled, UpdateStatusEmitter emitter) {
  if (disabled) log_line("update: disabled (" + std::string(disabled_reason_text(*disabled)) + ")");
  return std::make_unique<UpdateService>(std::move(fs), std::move(data_root), std::string(version), flavour, disabled,
                                         std::move(emitter));
}

}  // namespace vorin
