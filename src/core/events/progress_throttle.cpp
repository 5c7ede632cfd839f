/*
 * Rations progress events by the caller's clock reading: only a report that is let through moves
 * `last`, so refused reports don't postpone the next one.
 */
#include "core/events/progress_throttle.hpp"

namespace vorin {

bool throttle_ready(OpenThrottle& throttle, ProgressClock::time_point now) {
  if (now - throttle.start < throttle.start_delay) return false;
  if (throttle.last && now - *throttle.last < throttle.gap) return false;
  throttle.last = now;
  return true;
}

bool progress_due(CountThrottle& throttle, std::uint64_t done, std::uint64_t total, ProgressClock::time_point now) {
  if (done != 0 && done != total && throttle.last && now - *throttle.last < throttle.gap) return false;
  throttle.last = now;
  return true;
}

}  // namespace vorin
