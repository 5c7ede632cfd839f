// The updater's file and status: defaults, kept keys in key order after the five, a repeated
// key or a mistyped one reading as unreadable, a checked_at that is not RFC 3339 reading as
// never, the channel from the version, and a disabled service that still saves its settings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/update_file.hpp"
#include "core/app/update_service.hpp"
#include "core/files/disk_fs.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

TEST(UpdateFile, ReadsKnownKeysKeepsTheRestAndRefusesRepeats) {
  struct Case {
    std::string text;
    bool readable;
  };
  const std::vector<Case> cases = {
      {R"({"auto":true,"auto":false})", false},
      {R"({"x":{"a":1,"a":2}})", false},
      {R"({"auto":"no"})", false},
      {R"({"restart":{"from":"1"}})", false},
      {R"([])", false},
      {"not json", false},
      {R"({})", true},
      {R"({"checked_at":"yesterday"})", true},
  };
  for (const Case& c : cases) EXPECT_EQ(read_update_file(c.text).has_value(), c.readable) << c.text;
  EXPECT_FALSE(read_update_file(R"({"checked_at":"yesterday"})")->checked_at.has_value());

  const auto file = read_update_file(
      R"({"zeta":1,"auto":false,"theme":"dark","checked_at":"2025-03-01T12:00:00+02:00","restart":{"from":"0.1.0","to":"0.2.0"}})");
  ASSERT_TRUE(file);
  EXPECT_EQ(write_update_file_text(*file),
            "{\n"
            "  \"auto\": false,\n"
            "  \"note_seen\": false,\n"
            "  \"checked_at\": \"2025-03-01T10:00:00+00:00\",\n"
            "  \"last_found\": null,\n"
            "  \"restart\": {\n"
            "    \"from\": \"0.1.0\",\n"
            "    \"to\": \"0.2.0\",\n"
            "    \"reopen\": null\n"
            "  },\n"
            "  \"theme\": \"dark\",\n"
            "  \"zeta\": 1\n"
            "}\n");
}

TEST(UpdateStatus, TheChannelFollowsThePreReleasePart) {
  struct Case {
    const char* version;
    const char* text;
    UpdateChannel channel;
  };
  for (const Case& c : {Case{"0.1.0-beta.1", "0.1.0-beta.1", UpdateChannel::Alpha},
                        Case{"1.2.0", "1.2.0", UpdateChannel::Stable},
                        Case{"1.2.0+build.5", "1.2.0+build.5", UpdateChannel::Stable},
                        Case{"1.2", "0.0.0", UpdateChannel::Stable}, Case{"01.2.3", "0.0.0", UpdateChannel::Stable},
                        Case{"1.2.3-", "0.0.0", UpdateChannel::Stable}}) {
    EXPECT_EQ(running_version_text(c.version), c.text) << c.version;
    EXPECT_EQ(channel_of(c.version), c.channel) << c.version;
  }
}

TEST(UpdateService, ADisabledServiceStillSavesItsSettingsAndSaysOnce) {
  test::TempDir root;
  test::write_file(root / "update.json", R"({"auto":false,"theme":"dark"})");
  std::vector<UpdateStatus> sent;
  testing::internal::CaptureStderr();
  auto service = init_update_state(std::make_shared<DiskFs>(), DataRoot{root.path(), std::nullopt}, "0.1.0-beta.1",
                                   UpdateFlavour::Ai, DisabledReason::Profile,
                                   [&](const UpdateStatus& s) { sent.push_back(s); });
  EXPECT_NE(testing::internal::GetCapturedStderr().find("update: disabled (profile)"), std::string::npos);
  const UpdateStatus before = service->status();
  EXPECT_EQ(before.state, UpdatePhase::Disabled);
  EXPECT_EQ(before.disabled, DisabledReason::Profile);
  EXPECT_EQ(before.channel, UpdateChannel::Alpha);
  EXPECT_FALSE(before.settings.auto_update);
  EXPECT_TRUE(sent.empty());

  const UpdateStatus after = service->set_settings({std::nullopt, true});
  EXPECT_TRUE(after.settings.note_seen);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], after);
  const auto saved = read_update_file(test::read_file(root / "update.json"));
  ASSERT_TRUE(saved);
  EXPECT_FALSE(saved->auto_update);
  EXPECT_TRUE(saved->note_seen);
  EXPECT_EQ(saved->extra, nlohmann::json({{"theme", "dark"}}));

  service->set_settings({});
  EXPECT_EQ(sent.size(), 2u);
}

}  // namespace
}  // namespace vorin
