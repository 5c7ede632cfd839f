#include "core/app/data_folders.hpp"

#include <gtest/gtest.h>

#include "support/temp_folder.hpp"
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "core/app/private_folder.hpp"
#include "core/app/profile.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;

EnvLookup env_of(std::map<std::string, std::string> vars) {
  return [vars](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(Profile, ValidNamesOnly) {
  struct Case {
    std::optional<std::string> value;
    std::optional<std::string> profile;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt},
      {"", std::nullopt},
      {"Alpha-2", "Alpha-2"},
      {"---", "---"},
      {std::string(32, 'a'), std::string(32, 'a')},
      {std::string(33, 'a'), std::nullopt},
      {"with blank", std::nullopt},
      {"under_score", std::nullopt},
      {"dot.ted", std::nullopt},
      {"a/b", std::nullopt},
      {"caf\xC3\xA9", std::nullopt},
  };
  for (const auto& c : cases) {
    std::map<std::string, std::string> vars;
    if (c.value) vars["VORIN_PROFILE"] = *c.value;
    EXPECT_EQ(profile_from_env(env_of(vars)), c.profile) << c.value.value_or("<unset>");
  }
}

TEST(DataFolders, ResolveFromXdgBasesAndProfile) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string data_root, project_data, repos, config, window_state, recent;
  };
  const std::string id = "app.vorin.Vorin";
  const std::vector<Case> cases = {
      {{{"HOME", "/home/u"}},
       "/home/u/.local/share/" + id, "/home/u/.local/share/" + id, "/home/u/.local/share/" + id + "/repos",
       "/home/u/.config/" + id, ".window-state.json", "recent.json"},
      {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}},
       "/d/" + id, "/d/" + id, "/d/" + id + "/repos", "/c/" + id, ".window-state.json", "recent.json"},
      {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "relative/d"}, {"XDG_CONFIG_HOME", "rel"}},
       "/home/u/.local/share/" + id, "/home/u/.local/share/" + id, "/home/u/.local/share/" + id + "/repos",
       "/home/u/.config/" + id, ".window-state.json", "recent.json"},
      {{{"HOME", "/home/u"}, {"VORIN_PROFILE", "Alpha-2"}},
       "/home/u/.local/share/" + id + "/profiles/Alpha-2", "/home/u/.local/share/" + id + "/profiles/Alpha-2",
       "/home/u/.local/share/" + id + "/profiles/Alpha-2/repos", "/home/u/.config/" + id,
       ".window-state-Alpha-2.json", "recent-Alpha-2.json"},
  };
  for (const auto& c : cases) {
    const auto env = env_of(c.env);
    const auto profile = profile_from_env(env);
    EXPECT_EQ(app_data_root(env), fs::path(c.data_root));
    EXPECT_FALSE(app_data_root_info(env).private_base.has_value());
    EXPECT_EQ(project_data_dir(env).value(), fs::path(c.project_data));
    EXPECT_EQ(project_app_dir(env), fs::path(c.repos));
    EXPECT_EQ(app_config_dir(env).value(), fs::path(c.config));
    EXPECT_EQ(window_state_file_name(profile), c.window_state);
    EXPECT_EQ(profiled_store_file_name("recent", profile), c.recent);
  }
  const auto profiled = env_of({{"HOME", "/h"}, {"VORIN_PROFILE", "Alpha-2"}});
  EXPECT_EQ(webview_data_dir(profiled).value(), fs::path("/h/.local/share/" + id + "/profiles/Alpha-2"));
  EXPECT_EQ(webview_data_dir(env_of({{"HOME", "/h"}})).value(), std::nullopt);
  EXPECT_EQ(themes_dir(profiled).value(), fs::path("/h/.config/" + id + "/profiles/Alpha-2/themes"));
}

TEST(DataFolders, UnknownHomeFallsBackToAPrivateFolder) {
  const std::string uid = std::to_string(::getuid());
  struct Case {
    std::map<std::string, std::string> env;
    std::string root, base;
  };
  const std::vector<Case> cases = {
      {{}, "/tmp/vorin-" + uid, "/tmp/vorin-" + uid},
      {{{"XDG_DATA_HOME", "relative"}}, "/tmp/vorin-" + uid, "/tmp/vorin-" + uid},
      {{{"XDG_RUNTIME_DIR", "/run/user/7"}}, "/run/user/7/vorin", "/run/user/7/vorin"},
      {{{"XDG_RUNTIME_DIR", "/run/user/7"}, {"VORIN_PROFILE", "p1"}}, "/run/user/7/vorin/profiles/p1",
       "/run/user/7/vorin"},
  };
  for (const auto& c : cases) {
    const auto info = app_data_root_info(env_of(c.env));
    EXPECT_EQ(info.path, fs::path(c.root));
    EXPECT_EQ(info.private_base, fs::path(c.base));
  }
  const auto env = env_of({});
  const auto local = project_data_dir(env);
  ASSERT_FALSE(local.ok());
  EXPECT_EQ(local.error().kind, ErrorKind::Io);
  EXPECT_EQ(local.error().message, "the app data folder is unknown: the home folder is unknown (HOME is not set)");
  EXPECT_EQ(project_app_dir(env), std::nullopt);
}

using PrivateFolder = testing_support::TempFolderTest;

TEST_F(PrivateFolder, OnlyAnOwnFolderWithMode0700IsUsed) {
  const fs::path created = root_ / "created";
  ASSERT_TRUE(ensure_private_folder(created).ok());
  struct stat st {};
  ASSERT_EQ(::lstat(created.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);

  const fs::path open_folder = root_ / "open";
  ::mkdir(open_folder.c_str(), 0755);
  ::chmod(open_folder.c_str(), 0755);
  const fs::path link = root_ / "link";
  fs::create_directory_symlink(created, link);
  const fs::path file = root_ / "file";
  { std::FILE* f = std::fopen(file.c_str(), "w"); std::fclose(f); }
  for (const auto& bad : {open_folder, link, file}) EXPECT_FALSE(ensure_private_folder(bad).ok()) << bad;

  // A planted link: the data root beneath it is never created.
  const DataRoot root{link / "profiles" / "p", link};
  EXPECT_FALSE(prepare_data_root(root).ok());
  EXPECT_FALSE(fs::exists(created / "profiles"));
  const DataRoot good{created / "profiles" / "p", created};
  EXPECT_TRUE(prepare_data_root(good).ok());
  EXPECT_TRUE(fs::is_directory(created / "profiles" / "p"));
}

}  // namespace
}  // namespace vorin
