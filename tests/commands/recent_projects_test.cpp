// The per-user files of opening projects: the recent list with its reopen mark, the start-up
// decision over the mark, and the device name.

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
  // Set last, so it replaces any XDG_DATA_HOME in `more` and a test cannot end up in another data
  // folder.
  more["XDG_DATA_HOME"] = home.path().string();
  // The map is captured by value, so the lookup stays usable after this function returns. Names
  // outside the map count as unset, which keeps the real environment of the machine out of the
  // tests.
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

TEST(RecentStore, ReadsWhatTheFileHoldsOrNothing) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file
    std::vector<RecentProject> projects;
    Reopen reopen;
  };
  // The list is read as a whole or not at all: `/b` without a title also costs the valid `/a`. The
  // mark is more lenient: a missing `last` reads as unset while `trying` is kept, but a `last` of
  // the wrong type empties the mark.
  const std::vector<Case> cases = {
      {"no file", nullptr, {}, {}},
      {"not json", "{oops", {}, {}},
      {"objects and a mark",
       R"({"projects":[{"opened_at":"2026-12-17T01:40:05Z","path":"/a","title":"A"}],"reopen":{"last":"/a","trying":null}})",
       {{"/a", "A", "2026-12-17T01:40:05Z"}},
       {"/a", std::nullopt}},
      {"three-element arrays", R"({"projects":[["/b","B","2026-01-01T00:00:00Z"]]})",
       {{"/b", "B", "2026-01-01T00:00:00Z"}}, {}},
      {"one entry without a title empties the list",
       R"({"projects":[{"opened_at":"x","path":"/a","title":"A"},{"opened_at":"x","path":"/b"}]})", {}, {}},
      {"a mark that does not read", R"({"reopen":{"last":5}})", {}, {}},
      {"a mark with a missing key", R"({"reopen":{"trying":"/t"}})", {}, {std::nullopt, "/t"}},
  };
  for (const auto& c : cases) {
    // A new home for each case, so the case without a file does not find the one before it.
    TempDir home;
    if (c.file) write_file(app_data(home) / "recent.json", c.file);
    EXPECT_EQ(read_recent_projects(env_in(home)), c.projects) << c.name;
    EXPECT_EQ(read_reopen_mark(env_in(home)), c.reopen) << c.name;
  }
}

TEST(RecentStore, WritesBothKeysIntoTheProfilesFile) {
  TempDir home;
  const auto env = env_in(home, {{"VORIN_PROFILE", "Alpha-2"}});
  ASSERT_TRUE(write_recent_projects(env, {{"/p", "P", "2026-12-17T01:40:05Z"}}).ok());
  // The second write goes to the same file and must leave the `projects` key from the first one in
  // place; both are checked below.
  ASSERT_TRUE(write_reopen_mark(env, {"/p", std::nullopt}));
  const auto stored = nlohmann::json::parse(read_file(app_data(home) / "recent-Alpha-2.json"));
  EXPECT_EQ(stored["projects"][0]["path"], "/p");
  EXPECT_EQ(stored["reopen"], nlohmann::json::parse(R"({"last":"/p","trying":null})"));
  // The profile has its own file, so nothing may reach the one used without a profile.
  EXPECT_FALSE(std::filesystem::exists(app_data(home) / "recent.json"));
}

TEST(RecentStore, AnUnreadableFileIsReplacedByTheNextWrite) {
  TempDir home;
  write_file(app_data(home) / "recent.json", "[broken");
  // The broken text must not make the write fail; the file starts afresh with just the mark.
  ASSERT_TRUE(write_reopen_mark(env_in(home), {"/x", "/x"}));
  EXPECT_EQ(read_reopen_mark(env_in(home)), (Reopen{"/x", "/x"}));
}

TEST(RecentStore, ListAfterOpening) {
  TempDir dir;
  // Entries whose folder is not on disk are dropped, so `a` and `b` have to exist; `gone` is only
  // a path.
  for (const char* name : {"a", "b"}) std::filesystem::create_directories(dir / name);
  const std::string a = (dir / "a").string(), b = (dir / "b").string(), gone = (dir / "gone").string();
  std::vector<RecentProject> ten;
  std::vector<std::string> ten_after{a};
  for (int i = 0; i < 10; ++i) {
    std::filesystem::create_directories(dir / std::to_string(i));
    ten.push_back({(dir / std::to_string(i)).string(), "t", "x"});
    // The list holds ten. After `a` goes in front, folders 0 to 8 remain and folder 9, the last
    // and so the oldest, falls out.
    if (i < 9) ten_after.push_back(ten.back().path);
  }
  struct Case {
    const char* name;
    std::vector<RecentProject> before;
    RecentProject entry;
    std::vector<std::string> paths_after;
  };
  // Entries are matched by the text of the path: `a` replaces its old entry, but `a/` is kept
  // beside `a` although both name one folder.
  const std::vector<Case> cases = {
      {"the same folder moves to the front", {{b, "B", "1"}, {a, "A", "1"}}, {a, "A2", "2"}, {a, b}},
      {"a gone folder drops out", {{gone, "G", "1"}, {b, "B", "1"}}, {a, "A", "2"}, {a, b}},
      {"another spelling is another entry", {{a, "A", "1"}}, {a + "/", "A", "2"}, {a + "/", a}},
      {"an eleventh pushes the oldest out", ten, {a, "A", "2"}, ten_after},
  };
  for (const auto& c : cases) {
    std::vector<std::string> paths;
    for (const auto& p : recent_list_after_open(c.before, c.entry)) paths.push_back(p.path);
    EXPECT_EQ(paths, c.paths_after) << c.name;
  }
}

TEST(RecentStore, OpenedAtTexts) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  // 1797471605 is 20804 days of 86400 seconds plus 6005 seconds, which is 01:40:05. A time before
  // 1970 is held at the epoch instead of giving a 1969 date.
  const std::vector<Case> cases = {
      {1797471605, "2026-12-17T01:40:05Z"}, {0, "1970-01-01T00:00:00Z"}, {-86400, "1970-01-01T00:00:00Z"}};
  for (const auto& c : cases) EXPECT_EQ(opened_at_text(c.seconds), c.text);
}

TEST(StartupDecision, ByMarkAndFolder) {
  const std::optional<std::string> none;
  const std::optional<std::string> l = "/books/L";
  const std::optional<std::string> t = "/books/T";
  struct Case {
    const char* name;
    Reopen mark;
    bool exists;
    std::optional<StartupOutcome> outcome;
    std::string path;
    Reopen next;
  };
  // Opening `last` also sets `trying`, giving {l, l}. If that mark is still there at the next
  // start, the attempt never finished and the outcome is `crashed`, even though the folder exists.
  // Both `crashed` and `missing` clear the mark, so a failing project is not tried at every start.
  const std::vector<Case> cases = {
      {"nothing", {none, none}, false, std::nullopt, "", {}},
      {"last exists", {l, none}, true, StartupOutcome::open, *l, {l, l}},
      {"last gone", {l, none}, false, StartupOutcome::missing, *l, {}},
      {"trying alone", {none, t}, true, StartupOutcome::crashed, *t, {}},
      {"trying with last", {l, l}, true, StartupOutcome::crashed, *l, {}},
  };
  for (const auto& c : cases) {
    const auto d = decide_startup(c.mark, c.exists);
    EXPECT_EQ(d.outcome, c.outcome) << c.name;
    EXPECT_EQ(d.path, c.path) << c.name;
    EXPECT_EQ(d.new_mark, c.next) << c.name;
  }
}

TEST(StartupDecision, Titles) {
  const std::vector<RecentProject> recent = {{"/x/Book", "My Book", "t"}};
  // A title from the recent list wins; otherwise the last part of the path is used, with slashes
  // or backslashes at the end skipped. `/` has no such part and stays as it is.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/x/Book", "My Book"}, {"/x/Other", "Other"}, {"/x/Other//", "Other"},
      {"C:\\Novels\\Saga\\", "Saga"}, {"/", "/"}, {"", ""},
  };
  for (const auto& [path, title] : cases) EXPECT_EQ(startup_title(recent, path), title) << path;
}

TEST(DeviceName, MadeFromTheHostNameAndStoredOnce) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string slug;
  };
  // COMPUTERNAME goes before HOSTNAME. Capitals become small letters, spaces and dots become
  // hyphens, and a blank or missing name falls back to `device`.
  const std::vector<Case> cases = {
      {{{"HOSTNAME", "My Laptop.local"}}, "my-laptop-local"},
      {{{"COMPUTERNAME", "Office-PC"}, {"HOSTNAME", "ignored"}}, "office-pc"},
      {{}, "device"},
      {{{"HOSTNAME", "  "}}, "device"},
  };
  for (const auto& c : cases) {
    TempDir home;
    const auto env = env_in(home, c.env);
    const std::string name = load_device_info(env);
    // The 5 is a hyphen and four more characters: `my-laptop-local` has 15, so the full name has
    // 20. The ASSERT also keeps the substr() below within the text.
    ASSERT_EQ(name.size(), c.slug.size() + 5) << name;
    EXPECT_EQ(name.substr(0, c.slug.size() + 1), c.slug + "-") << name;
    // The second call must return the stored name instead of making a new one.
    EXPECT_EQ(load_device_info(env), name);
    EXPECT_EQ(nlohmann::json::parse(read_file(app_data(home) / "device.json"))["id"], name);
  }
}

TEST(DeviceName, AnInvalidStoredNameIsReplaced) {
  TempDir home;
  // Capitals and a space do not occur in a valid name, so the stored one is rejected although the
  // JSON itself reads well.
  write_file(app_data(home) / "device.json", R"({"id":"Not Valid"})");
  const std::string fresh = load_device_info(env_in(home, {{"HOSTNAME", "box"}}));
  EXPECT_TRUE(fresh.starts_with("box-"));
  // The new name is also written back, so later calls find a valid one.
  EXPECT_EQ(nlohmann::json::parse(read_file(app_data(home) / "device.json"))["id"], fresh);
}

}  // namespace
}  // namespace vorin
