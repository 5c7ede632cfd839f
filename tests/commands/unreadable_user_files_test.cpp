// Per-user files that do not read: the recent file is started afresh by the next write, an
// invalid stored device name is replaced.

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

#include "commands/app/device_name.hpp"
#include "commands/app/recent_store.hpp"
#include "commands/app/startup_project.hpp"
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

// A FIFO, a device or a link where the recent file or the device file should be
// reads as an unreadable file, at once: nothing blocks, nothing is read without
// end, and what stands there is left as it is.
TEST(UnreadableUserFiles, SpecialFilesAreUnreadableAndLeftAlone) {
  struct Case {
    std::string what;
    std::function<void(const std::filesystem::path&)> make;
  };
  TempDir outside;
  write_file(outside.path() / "recent.json", R"({"reopen":{"last":"/x","trying":null}})");
  const std::vector<Case> cases = {
      {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
      {"a link to a file", [&](const std::filesystem::path& p) {
         std::filesystem::create_symlink(outside.path() / "recent.json", p);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir home;
    const auto recent = app_data(home) / "recent.json";
    const auto device = app_data(home) / "device.json";
    c.make(recent);
    c.make(device);
    EXPECT_EQ(read_reopen_mark(env_in(home)), Reopen{});
    EXPECT_FALSE(write_reopen_mark(env_in(home), {"/y", std::nullopt}));
    EXPECT_TRUE(this_device_name(env_in(home, {{"HOSTNAME", "box"}})).starts_with("box-"));
    for (const auto& path : {recent, device}) {
      EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
    }
  }
  EXPECT_EQ(read_file(outside.path() / "recent.json"), R"({"reopen":{"last":"/x","trying":null}})");
}

}  // namespace
}  // namespace vorin
