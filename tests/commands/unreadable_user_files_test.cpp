// Per-user files that do not read: the recent file is started afresh by the next write, an
// invalid stored device name is replaced.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "commands/device_name.hpp"
#include "commands/recent_store.hpp"
#include "commands/startup_project.hpp"
#include "core/app/app_identity.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

// An environment whose app data folder lies in `home`.
EnvLookup env_in(const TempDir& home, std::map<std::string, std::string> more = {}) {
  more["XDG_DATA_HOME"] = home.path().string();
  return [more](const char* name) -> std::optional<std::string> {
    auto it = more.find(name);
    if (it == more.end()) return std::nullopt;
    return it->second;
  };
}

// The app data folder, created.
std::filesystem::path app_data(const TempDir& home) {
  auto folder = home.path() / std::string(kAppIdentifier);
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(UnreadableUserFiles, TheRecentFileIsReplacedByTheNextWrite) {
  TempDir home;
  write_file(app_data(home) / "recent.json", "[broken");
  ASSERT_TRUE(write_reopen_mark(env_in(home), {"/x", "/x"}));
  EXPECT_EQ(read_reopen_mark(env_in(home)), (Reopen{"/x", "/x"}));
}

TEST(UnreadableUserFiles, AnInvalidDeviceNameIsReplaced) {
  TempDir home;
  write_file(app_data(home) / "device.json", R"({"id":"Not Valid"})");
  const std::string fresh = this_device_name(env_in(home, {{"HOSTNAME", "box"}}));
  EXPECT_TRUE(fresh.starts_with("box-"));
  EXPECT_EQ(nlohmann::json::parse(read_file(app_data(home) / "device.json"))["id"], fresh);
}

}  // namespace
}  // namespace vorin
