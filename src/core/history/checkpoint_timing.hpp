#pragma once
// The history timing settings handed to the history when a project opens: the repository
// folder, the extra sync-folder markers, and the idle and interval delays (300 s and 600 s;
// VORIN_CHECKPOINT_IDLE_SECS and VORIN_CHECKPOINT_INTERVAL_SECS override them).

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/profile.hpp"

namespace vorin {

inline constexpr std::chrono::seconds kCheckpointIdle{300};
inline constexpr std::chrono::seconds kCheckpointInterval{600};

struct CheckpointTimerConfig {
  std::filesystem::path repository_folder;
  std::vector<std::string> extra_sync_markers;
  std::chrono::seconds idle = kCheckpointIdle;
  std::chrono::seconds interval = kCheckpointInterval;
  EnvLookup env;
  // Start the history job thread (tests that drive the timers themselves turn it off).
  bool start_job = true;
};

// A positive whole number of seconds (blanks around it ignored, an optional leading "+")
// overrides; 0, anything that does not parse, or no text keeps `fallback`.
std::chrono::seconds checkpoint_delay(const std::optional<std::string>& text, std::chrono::seconds fallback);

CheckpointTimerConfig checkpoint_timer_config(std::filesystem::path repository_folder,
                                              std::vector<std::string> extra_sync_markers, const EnvLookup& env);

}  // namespace vorin
