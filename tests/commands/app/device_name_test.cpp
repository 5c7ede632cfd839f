/*
 * Checks how a device gets its name: a slug of the host name plus a suffix, the rule a name must
 * meet, and its storage in device.json. The first call stores the name and later calls return it,
 * unless the stored one breaks the rule.
 */
#include "commands/app/device_name.hpp"

#include <gtest/gtest.h>

#include <map>

#include "core/app/data_folders.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// Runs of other characters become one dash, and dashes at the ends go. The slug is cut to 24
// characters and trimmed again: "abcdefghijklmnopqrstuvw-x" is cut after its dash, which then goes
// too.
TEST(DeviceName, SlugOfTheHostName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"My Laptop.local", "my-laptop-local-abcd"},
      {"", "device-abcd"},
      {"  --Ünïcode__Box--  ", "n-code-box-abcd"},
      {"ÄÖ", "device-abcd"},
      {"a-very-long-host-name-beyond-the-limit", "a-very-long-host-name-be-abcd"},
      {"abcdefghijklmnopqrstuvw-x", "abcdefghijklmnopqrstuvw-abcd"},
  };
  for (const auto& [host, name] : cases) EXPECT_EQ(make_device_name(host, "abcd"), name) << host;
}

TEST(DeviceName, Validity) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"laptop-x1y2", true}, {"", false}, {std::string(40, 'a'), true}, {std::string(41, 'a'), false},
      {"Laptop", false},     {"a_b", false},
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(is_valid_device_name(name), valid) << name;
}

TEST(DeviceName, StoredOnceAndReused) {
  test::TempDir home;
  std::map<std::string, std::string> vars{{"XDG_DATA_HOME", home.path().string()}, {"HOSTNAME", "Desk Top"}};
  const EnvLookup env = [&](const char* name) -> std::optional<std::string> {
    const auto found = vars.find(name);
    return found == vars.end() ? std::nullopt : std::optional<std::string>(found->second);
  };
  const std::string first = this_device_name(env);
  EXPECT_TRUE(first.starts_with("desk-top-")) << first;
  EXPECT_EQ(this_device_name(env), first);

  // The capitals and the space make this stored name invalid, so a new one is made and stored in
  // its place.
  test::write_file(app_data_dir(env).value() / "device.json", R"({"id":"Not Valid"})");
  const std::string replaced = this_device_name(env);
  EXPECT_TRUE(is_valid_device_name(replaced));
  EXPECT_EQ(this_device_name(env), replaced);
}

}  // namespace
}  // namespace vorin
