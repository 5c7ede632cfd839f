/*
 * Splits one system time point into whole seconds and a nanosecond remainder, from which the local
 * or UTC date-time is built. Both defaults go through now_system(), so a subclass that overrides
 * only that one also sets the two date-times.
 */
#include "core/project/project_clock.hpp"

namespace vorin {

namespace {

void split(std::chrono::system_clock::time_point at, std::int64_t& seconds, std::uint32_t& nanos) {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
  seconds = ns / 1'000'000'000;
  std::int64_t rest = ns % 1'000'000'000;
  // Integer division rounds toward zero, so a moment before 1970 leaves a negative remainder: -1
  // ns becomes second -1 with 999,999,999 ns.
  if (rest < 0) {
    rest += 1'000'000'000;
    --seconds;
  }
  nanos = static_cast<std::uint32_t>(rest);
}

class SystemClock final : public ProjectClock {
 public:
  std::chrono::system_clock::time_point now_system() override { return std::chrono::system_clock::now(); }
};

}  // namespace

DateTime ProjectClock::now_local() {
  std::int64_t seconds = 0;
  std::uint32_t nanos = 0;
  split(now_system(), seconds, nanos);
  return local_date_time(seconds, nanos);
}

DateTime ProjectClock::now_utc() {
  std::int64_t seconds = 0;
  std::uint32_t nanos = 0;
  split(now_system(), seconds, nanos);
  return utc_date_time(seconds, nanos);
}

std::shared_ptr<ProjectClock> system_project_clock() { return std::make_shared<SystemClock>(); }

}  // namespace vorin
