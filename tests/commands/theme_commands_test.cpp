// The theme commands through vorin-ipc: a file imported, listed and removed in the themes folder
// of the configuration folder, and a refusal as the front end receives it.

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
using test::IpcCalls;

// Three folders keep the parts apart: the project home, the configuration folder named to the
// session through XDG_CONFIG_HOME, and the folder a theme is picked from.
TEST(ThemeCommands, ImportListAndRemoveInTheConfigFolder) {
  test::TempDir home;
  test::TempDir config;
  test::TempDir picked;
  test::write_file(picked / "Night Ink.json", R"({"vorin.theme.v1":{"id":"night"},"name":"Night"})");
  IpcCalls s(home, {"XDG_CONFIG_HOME=" + config.path().string()});
  const fs::path themes = config.path() / std::string(kAppIdentifier) / "themes";

  // The list names its folder even before a theme has been imported, so an empty one is an answer
  // and not an error.
  EXPECT_EQ(s.ok("themes_list"), json::parse(R"({"dir":")" + themes.string() + R"(","files":[]})"));
  const json imported = s.ok("theme_import", {{"path", (picked / "Night Ink.json").string()}, {"replace", false}});
  // The stored name is made from the picked file's name, not from the theme's own: "Night
  // Ink.json" becomes "night-ink.json". The remove command below takes this stored name.
  EXPECT_EQ(imported["file"], "night-ink.json");
  EXPECT_EQ(imported["error"], nullptr);
  EXPECT_EQ(s.ok("themes_list")["files"][0]["text"], imported["text"]);

  const json refused = s.call("theme_import", {{"path", "Night Ink.json"}, {"replace", false}});
  EXPECT_EQ(refused["err"], json::parse(R"({"kind":"invalid","message":"invalid request: the theme file's path must be absolute"})"));
  EXPECT_EQ(s.call("theme_remove", {{"file", "gone.json"}})["err"]["kind"], "not_found");

  EXPECT_EQ(s.ok("theme_remove", {{"file", "night-ink.json"}})["files"], json::array());
  // Removing moves the file into the "removed" subfolder, which the list does not count.
  EXPECT_TRUE(fs::exists(themes / "removed" / "night-ink.json"));
  EXPECT_EQ(s.end(), 0);
}

}  // namespace
}  // namespace vorin
