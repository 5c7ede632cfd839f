// The small settings and texts of opening a project: the recent entry's time text, the
// checkpoint delays from the environment, the device name and the progress throttles.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/app/checkpoint_timing.hpp"
#include "core/app/device_name.hpp"
#include "core/app/progress_throttle.hpp"
#include "core/app/utc_stamp.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using namespace std::chrono_literals;

TEST(UtcStamp, Texts) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  const std::vector<Case> cases = {
      {1797471605, "2026-12-17T01:40:05Z"},
      {0, "1970-01-01T00:00:00Z"},
      {-86400, "1970-01-01T00:00:00Z"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(utc_stamp_text(std::chrono::system_clock::time_point(std::chrono::seconds(c.seconds))), c.text);
}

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

EnvLookup host_env(std::optional<std::string> computer, std::optional<std::string> host) {
  return [=](const char* name) -> std::optional<std::string> {
    if (std::string_view(name) == "COMPUTERNAME") return computer;
    if (std::string_view(name) == "HOSTNAME") return host;
    return std::nullopt;
  };
}

TEST(DeviceName, MadeFromTheHostName) {
  struct Case {
    std::optional<std::string> computer;
    std::optional<std::string> host;
    std::string slug;
  };
  const std::vector<Case> cases = {
      {std::nullopt, "My Laptop.local", "my-laptop-local"},
      {"Office-PC", "ignored", "office-pc"},
      {std::nullopt, std::nullopt, "device"},
      {std::nullopt, "  ", "device"},
  };
  for (const auto& c : cases) {
    const std::string name = make_device_name(host_env(c.computer, c.host));
    ASSERT_EQ(name.size(), c.slug.size() + 5) << name;
    EXPECT_EQ(name.substr(0, c.slug.size() + 1), c.slug + "-") << name;
  }
}

TEST(DeviceName, StoredOnceAndReplacedWhenInvalid) {
  test::TempDir dir;
  const auto file = dir / "device.json";
  const std::string first = load_device_info(file, host_env(std::nullopt, "box"));
  EXPECT_EQ(load_device_info(file, host_env(std::nullopt, "other")), first);
  EXPECT_EQ(nlohmann::json::parse(test::read_file(file))["id"], first);

  test::write_file(file, R"({"id":"Not Valid"})");
  const std::string fresh = load_device_info(file, host_env(std::nullopt, "box"));
  EXPECT_TRUE(fresh.starts_with("box-"));
  EXPECT_EQ(nlohmann::json::parse(test::read_file(file))["id"], fresh);

  // A store that does not open answers a fresh name each time and leaves the file alone.
  test::write_file(file, "not json");
  EXPECT_TRUE(load_device_info(file, host_env(std::nullopt, "box")).starts_with("box-"));
  EXPECT_EQ(test::read_file(file), "not json");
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
