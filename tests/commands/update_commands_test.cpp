// The updater's commands through vorin-ipc on this system, where updating is off: the status
// with its reason, a check that answers it and sends nothing, an install with nothing ready,
// no restart note, and a settings change saved with one event.

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "commands/ipc_session.hpp"
#include "core/app/app_identity.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;
using test::IpcCalls;

TEST(UpdateCommands, EveryCommandWhileUpdatingIsOff) {
  // The session sets VORIN_PROFILE (empty or named): the reason is the profile's either way.
  for (const char* profile : {"VORIN_PROFILE=", "VORIN_PROFILE=main"}) {
    test::TempDir home;
    IpcCalls s(home, {profile});
    const json status = s.ok("update_status");
    EXPECT_EQ(status["version"], std::string(kAppVersion));
    EXPECT_EQ(status["channel"], "alpha");
    EXPECT_EQ(status["state"], "disabled");
    EXPECT_EQ(status["disabled"], "profile");
    EXPECT_EQ(status["settings"], json::parse(R"({"auto":true,"note_seen":false})"));
    EXPECT_EQ(s.ok("update_check", {{"manual", true}}), status);
    EXPECT_EQ(s.call("update_install")["err"],
              json::parse(R"({"kind":"invalid","message":"invalid request: no update is ready to install"})"));
    EXPECT_EQ(s.ok("update_take_restart"), json());
    EXPECT_FALSE(s.has_event("vorin://update-changed"));

    const json changed = s.ok("update_settings_set", {{"patch", {{"auto", false}}}});
    EXPECT_EQ(changed["settings"]["auto"], false);
    EXPECT_EQ(changed["state"], "disabled");
    EXPECT_TRUE(s.wait_event("vorin://update-changed", 5s));
    EXPECT_EQ(s.end(), 0);
    std::string saved;
    for (const auto& entry : fs::recursive_directory_iterator(home.path())) {
      if (entry.path().filename() == "update.json") saved = test::read_file(entry.path());
    }
    EXPECT_NE(saved.find("\"auto\": false"), std::string::npos) << profile;
  }
}

}  // namespace
}  // namespace vorin
