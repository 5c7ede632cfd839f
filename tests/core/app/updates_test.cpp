// The self-updater's built-in settings and whether updates are offered at all.

#include <gtest/gtest.h>

#include "core/app/update_gate.hpp"
#include "core/app/updater_settings.hpp"

namespace vorin {
namespace {

TEST(Updates, SettingsAndGate) {
  const auto& s = updater_settings();
  EXPECT_EQ(s["endpoints"].size(), 1u);
  // The test host in the job tests serves its manifest under the same file name.
  EXPECT_TRUE(s["endpoints"][0].get<std::string>().ends_with("/alpha-ai.json"));
  EXPECT_EQ(s["pubkey"].get<std::string>().size(), 152u);
  EXPECT_EQ(s["requireSignedVersion"], true);
  EXPECT_EQ(s["windows"]["installMode"], "passive");

  // With no variable set at all, updates are still off here because of the platform.
  const auto without = [](const char*) -> std::optional<std::string> { return std::nullopt; };
  // The variable counts as soon as it is set, even to an empty text, and this reason comes before
  // the platform's.
  const auto empty_profile = [](const char* n) -> std::optional<std::string> {
    return std::string(n) == "VORIN_PROFILE" ? std::optional<std::string>("") : std::nullopt;
  };
  EXPECT_EQ(disabled_reason_text(*update_disabled_reason(without)), "platform");
  EXPECT_EQ(disabled_reason_text(*update_disabled_reason(empty_profile)), "profile");
}

}  // namespace
}  // namespace vorin
