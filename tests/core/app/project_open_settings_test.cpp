// The checkpoint delays from the environment and the progress throttles of opening a project.

#include <gtest/gtest.h>

#include "core/history/checkpoint_timing.hpp"
#include "core/events/progress_throttle.hpp"

namespace vorin {
namespace {

using namespace std::chrono_literals;

TEST(CheckpointTiming, DelaysFromText) {
  struct Case {
    std::optional<std::string> text;
    std::int64_t seconds;
  };
  const std::vector<Case> cases = {
      {" 120 ", 120}, {"+90", 90}, {"0", 300}, {"-5", 300}, {"1.5", 300}, {"2m", 300},
      {"+", 300}, {"", 300}, {std::nullopt, 300}, {"99999999999999999999999", 300}, {"++5", 300},
  };
  for (const auto& c : cases) EXPECT_EQ(checkpoint_delay(c.text, 300s).count(), c.seconds) << c.text.value_or("<unset>");
  const EnvLookup env = [](const char* name) -> std::optional<std::string> {
    if (std::string_view(name) == "VORIN_CHECKPOINT_INTERVAL_SECS") return "45";
    return std::nullopt;
  };
  const auto config = checkpoint_timer_config("/repos", {}, env);
  EXPECT_EQ(config.idle, 300s);
  EXPECT_EQ(config.interval, 45s);
}

TEST(ProgressThrottle, OpenThrottle) {
  const auto t0 = ProgressClock::time_point{};
  OpenThrottle throttle{t0};
  struct Step {
    std::chrono::milliseconds at;
    bool ready;
  };
  const std::vector<Step> steps = {{0ms, false}, {299ms, false}, {300ms, true}, {350ms, false},
                                   {399ms, false}, {400ms, true}, {900ms, true}};
  for (const auto& s : steps) EXPECT_EQ(throttle_ready(throttle, t0 + s.at), s.ready) << s.at.count();
}

TEST(ProgressThrottle, CountThrottle) {
  const auto t0 = ProgressClock::time_point{};
  CountThrottle throttle{50ms};
  struct Step {
    std::chrono::milliseconds at;
    std::uint64_t done;
    bool due;
  };
  const std::vector<Step> steps = {{0ms, 0, true}, {10ms, 1, false}, {60ms, 2, true},
                                   {70ms, 3, false}, {71ms, 10, true}, {72ms, 0, true}};
  for (const auto& s : steps) EXPECT_EQ(progress_due(throttle, s.done, 10, t0 + s.at), s.due) << s.at.count();
}

}  // namespace
}  // namespace vorin
