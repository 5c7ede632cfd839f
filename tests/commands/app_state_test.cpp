// What the app state hands to the desktop: through the services given to it, or else the
// desktop's own opener.

#include "commands/framework/app_state.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/recording_opener.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {
namespace {

TEST(AppStateOpeners, UrlGoesToTheServicesOpenerElseToTheBrowser) {
  std::vector<std::string> asked;
  AppServices services;
  services.url_opener = [&](const std::string& url) -> Result<void, std::string> {
    asked.push_back(url);
    return std::string("refused");
  };
  const AppState given(std::move(services));
  const auto refused = given.open_url("https://a.example/");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "refused");
  EXPECT_EQ(asked, std::vector<std::string>{"https://a.example/"});

  TempDir bin;
  RecordingOpener desktop(bin.path());
  const AppState plain;
  ASSERT_TRUE(plain.open_url("https://b.example/").ok());
  EXPECT_EQ(desktop.opened(), "https://b.example/\n");
}

}  // namespace
}  // namespace vorin::test
