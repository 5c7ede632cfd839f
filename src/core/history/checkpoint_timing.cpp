/*
 * Turns two environment texts into delays and packs them with the caller's folder and markers into
 * the timer settings. A text that cannot be used gives the default delay instead of an error.
 */
#include "core/history/checkpoint_timing.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace vorin {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::chrono::seconds checkpoint_delay(const std::optional<std::string>& text, std::chrono::seconds fallback) {
  if (!text) return fallback;
  std::string_view s = *text;
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  // from_chars accepts no plus sign, so one is dropped here; "++5" still fails the digit test
  // below.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() < '0' || s.front() > '9') return fallback;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The number must reach the end of the text: "90s" and "1.5" both give the fallback. So does a
  // number too large for 64 bits, while one that fits but exceeds a duration is clamped below.
  if (ec != std::errc{} || end != s.data() + s.size() || value == 0) return fallback;
  // Values beyond what a duration holds are clamped rather than wrapped.
  constexpr std::uint64_t kMax = static_cast<std::uint64_t>(std::chrono::seconds::max().count());
  return std::chrono::seconds(static_cast<std::chrono::seconds::rep>(std::min(value, kMax)));
}

CheckpointTimerConfig checkpoint_timer_config(std::filesystem::path repository_folder,
                                              std::vector<std::string> extra_sync_markers, const EnvLookup& env) {
  CheckpointTimerConfig config;
  config.repository_folder = std::move(repository_folder);
  config.extra_sync_markers = std::move(extra_sync_markers);
  config.idle = checkpoint_delay(env("VORIN_CHECKPOINT_IDLE_SECS"), kCheckpointIdle);
  config.interval = checkpoint_delay(env("VORIN_CHECKPOINT_INTERVAL_SECS"), kCheckpointInterval);
  config.env = env;
  return config;
}

}  // namespace vorin
