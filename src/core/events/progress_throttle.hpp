#pragma once
// Throttles of progress events. The open warm-up's throttle stays quiet for its first 300 ms
// and then lets one event through per 100 ms; the counted-job throttle lets the first and the
// last report through and otherwise one per its gap.

#include <chrono>
#include <cstdint>
#include <optional>

namespace vorin {

using ProgressClock = std::chrono::steady_clock;

struct OpenThrottle {
  ProgressClock::time_point start;
  std::optional<ProgressClock::time_point> last;
  std::chrono::milliseconds start_delay{300};
  std::chrono::milliseconds gap{100};
};

// False before the start delay has passed and within the gap after the last event; otherwise
// records `now` as the last event and answers true.
bool throttle_ready(OpenThrottle& throttle, ProgressClock::time_point now);

struct CountThrottle {
  std::chrono::milliseconds gap;
  std::optional<ProgressClock::time_point> last;
};

// True when `done` is 0 or equals `total`; otherwise false within the gap after the last true
// answer. A true answer records `now`.
bool progress_due(CountThrottle& throttle, std::uint64_t done, std::uint64_t total, ProgressClock::time_point now);

}  // namespace vorin
