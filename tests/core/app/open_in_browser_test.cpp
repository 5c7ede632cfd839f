// Handing a web address to the desktop's browser.

#include "core/app/open_in_browser.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/recording_opener.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {
namespace {

TEST(OpenInBrowser, HandsTheAddressOverAsOneArgumentWithoutAShell) {
  TempDir bin;
  RecordingOpener opener(bin.path());
  const std::string url = "https://example.org/a b?q=1&r=$(touch x);y";
  ASSERT_TRUE(open_in_browser(url).ok());
  EXPECT_EQ(opener.opened(), url + "\n");
  EXPECT_FALSE(std::filesystem::exists(bin.path() / "x"));
}

TEST(OpenInBrowser, NoOpenerIsAnError) {
  TempDir empty;
  const char* path = std::getenv("PATH");
  const std::string saved = path ? path : "";
  ::setenv("PATH", empty.path().c_str(), 1);
  const auto opened = open_in_browser("https://example.org/");
  ::setenv("PATH", saved.c_str(), 1);
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error(), "the browser didn't open");
}

}  // namespace
}  // namespace vorin::test
