// The guide through vorin-ipc: the language a lang argument picks, and a guide folder opened
// like any project (from the recent list, say) brought up to date first.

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

TEST(GuideCommands, TheLangArgumentPicksTheGuide) {
  test::TempDir home;
  IpcCalls s(home);
  const fs::path guides = home.path() / std::string(kAppIdentifier) / "guide";
  struct Case {
    const char* lang;
    const char* title;
  };
  for (const Case& c : {Case{"ID", "Learn Vorin"}, Case{"fr", "Learn Vorin"}, Case{"", "Learn Vorin"},
                        Case{"id", "Belajar Vorin"}}) {
    const json opened = s.ok("guide_open", {{"lang", c.lang}});
    EXPECT_EQ(opened["project"]["title"], c.title) << c.lang;
  }
  EXPECT_TRUE(fs::exists(guides / "en" / "vorin.yaml"));
  EXPECT_TRUE(fs::exists(guides / "id" / "vorin.yaml"));
  // Opened again as they were: nothing retired.
  EXPECT_FALSE(fs::exists(guides / "en.old-1"));
  EXPECT_EQ(s.end(), 0);
}

TEST(GuideCommands, OpeningAnOutdatedGuideFolderRebuildsItFirst) {
  test::TempDir home;
  const fs::path guide = home.path() / std::string(kAppIdentifier) / "guide" / "id";
  {
    IpcCalls s(home);
    s.ok("guide_open", {{"lang", "id"}});
    EXPECT_EQ(s.end(), 0);
  }
  test::write_file(guide / ".vorin" / "guide-version", "12\n");
  IpcCalls s(home);
  const json opened = s.ok("project_open", {{"path", guide.string()}});
  EXPECT_EQ(opened["project"]["title"], "Belajar Vorin");
  EXPECT_EQ(test::read_file(guide / ".vorin" / "guide-version"), "13\n");
  EXPECT_TRUE(fs::exists(guide.parent_path() / "id.old-1" / "vorin.yaml"));
  EXPECT_EQ(s.end(), 0);
}

}  // namespace
}  // namespace vorin
