// The recent-projects file, the reopen mark and the start-up decision.

#include <gtest/gtest.h>

#include <map>

#include "commands/app/recent_store.hpp"
#include "commands/app/startup_project.hpp"
#include "core/app/data_folders.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// Checks how the recent-project list and the reopen mark share one JSON file, and how a program
// start is decided from that mark. The fixture answers environment lookups from vars_, so the file
// lands in a temporary folder and a test changes its surroundings by editing the map. File tests
// write through the store functions, or plant raw bytes, and then compare values read back or the
// exact bytes. The tests at the end need no fixture: they pass plain values to the time, decision
// and title functions.
class RecentStore : public ::testing::Test {
 protected:
  // Looks in vars_ at call time, so an entry added in the middle of a test takes effect on the
  // next call. A name missing from the map counts as unset; the real environment is not consulted.
  EnvLookup env_ = [this](const char* name) -> std::optional<std::string> {
    const auto found = vars_.find(name);
    if (found == vars_.end()) return std::nullopt;
    return found->second;
  };
  std::filesystem::path file() const { return app_data_dir(env_).value() / "recent.json"; }
  // The folder is really created, because recent_list_after_open drops entries whose folder does
  // not exist.
  std::string folder(const std::string& name) const {
    std::filesystem::create_directories(home_.path() / name);
    return (home_.path() / name).string();
  }

  // Must stay declared above vars_, whose initializer asks home_ for its path; members are
  // initialized in declaration order.
  test::TempDir home_;
  std::map<std::string, std::string> vars_{{"XDG_DATA_HOME", home_.path().string()}};
};

TEST_F(RecentStore, UnreadableDataReadsAsEmpty) {
  // The last case shows that one bad record spoils the whole list: "/a" is well formed, yet the
  // title 7 on "/b" makes the read return nothing. In the same way a number in "last" gives a
  // default mark.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"no file", ""},
      {"not an object", "[1]"},
      {"not JSON", "{"},
      {"one malformed entry", R"({"projects":[{"path":"/a","title":"A","opened_at":"t"},{"path":"/b","title":7,"opened_at":"t"}],"reopen":{"last":5}})"},
  };
  std::filesystem::create_directories(file().parent_path());
  for (const auto& [name, bytes] : cases) {
    std::filesystem::remove(file());
    // Empty bytes stand for an absent file, not for a file of length zero.
    if (!bytes.empty()) test::write_file(file(), bytes);
    EXPECT_TRUE(read_recent_projects(env_).empty()) << name;
    EXPECT_EQ(read_reopen_mark(env_), Reopen{}) << name;
  }
}

TEST_F(RecentStore, WritesReadBackAndKeepOtherKeys) {
  std::filesystem::create_directories(file().parent_path());
  // Neither write function owns the key "other"; both have to carry it through when they store
  // their own part.
  test::write_file(file(), R"({"other":1})");
  const std::vector<RecentProject> list = {{"/p/a", "A", "2026-12-17T01:40:05Z"}};
  ASSERT_TRUE(write_recent_projects(env_, list).ok());
  // This second write goes to the same file as the first, so reading the list back afterwards also
  // shows that writing the mark left "projects" alone.
  ASSERT_TRUE(write_reopen_mark(env_, Reopen{"/p/a", std::nullopt}));
  EXPECT_EQ(read_recent_projects(env_), list);
  EXPECT_EQ(read_reopen_mark(env_), (Reopen{"/p/a", std::nullopt}));
  const std::string text = test::read_file(file());
  EXPECT_NE(text.find("\"other\""), std::string::npos);
  // Stored records keep their keys in byte order.
  EXPECT_LT(text.find(R"("opened_at": )"), text.find(R"("path": "/p/a")"));
  EXPECT_LT(text.find(R"("path": "/p/a")"), text.find(R"("title": "A")"));
  EXPECT_LT(text.find(R"("last": )"), text.find(R"("trying": null)"));

  // A record given as an array of its values in declared order reads too.
  test::write_file(file(), R"({"projects":[["/p/a","A","2026-12-17T01:40:05Z"]],"reopen":{"last":"/p/a"}})");
  // The array's order is path, title, opened_at, unlike the byte order of the keys in stored
  // objects. The planted mark also has no "trying" key, which reads as nullopt.
  EXPECT_EQ(read_recent_projects(env_), list);
  EXPECT_EQ(read_reopen_mark(env_), (Reopen{"/p/a", std::nullopt}));
}

// The bytes of the file after each write, so a change in how records are
// stored shows.
TEST_F(RecentStore, WrittenFileBytes) {
  // The escape case expects quotes, backslashes, tabs and newlines to be escaped while é and the
  // emoji stay as raw UTF-8. In the invalid case a replacement character (EF BF BD) stands in for
  // bad input: FF and C3 give one apiece, but the cut-off sequence E2 82 gives a single one.
  const struct {
    std::string name;
    std::vector<RecentProject> projects;
    Reopen mark;
    std::string bytes;
  } cases[] = {
      {"empty", {}, {}, "{\n"
       "  \"projects\": [],\n"
       "  \"reopen\": {\n"
       "    \"last\": null,\n"
       "    \"trying\": null\n"
       "  }\n"
       "}\n"},
      {"one of each", {{"/p/a", "A", "2026-12-17T01:40:05Z"}}, {"/p/a", std::nullopt}, "{\n"
       "  \"projects\": [\n"
       "    {\n"
       "      \"opened_at\": \"2026-12-17T01:40:05Z\",\n"
       "      \"path\": \"/p/a\",\n"
       "      \"title\": \"A\"\n"
       "    }\n"
       "  ],\n"
       "  \"reopen\": {\n"
       "    \"last\": \"/p/a\",\n"
       "    \"trying\": null\n"
       "  }\n"
       "}\n"},
      {"two, trying", {{"/p/b", "B", "2026-12-18T00:00:00Z"}, {"/p/c", "C", "2025-01-02T03:04:05Z"}},
       {"/p/c", "/p/b"}, "{\n"
       "  \"projects\": [\n"
       "    {\n"
       "      \"opened_at\": \"2026-12-18T00:00:00Z\",\n"
       "      \"path\": \"/p/b\",\n"
       "      \"title\": \"B\"\n"
       "    },\n"
       "    {\n"
       "      \"opened_at\": \"2025-01-02T03:04:05Z\",\n"
       "      \"path\": \"/p/c\",\n"
       "      \"title\": \"C\"\n"
       "    }\n"
       "  ],\n"
       "  \"reopen\": {\n"
       "    \"last\": \"/p/c\",\n"
       "    \"trying\": \"/p/b\"\n"
       "  }\n"
       "}\n"},
      {"escapes and non-ASCII", {{"/p/\"q\"\\\t", "Caf\u00E9 \U0001F600\n", ""}}, {std::nullopt, "/p/\u00E9"}, "{\n"
       "  \"projects\": [\n"
       "    {\n"
       "      \"opened_at\": \"\",\n"
       "      \"path\": \"/p/\\\"q\\\"\\\\\\t\",\n"
       "      \"title\": \"Caf\xC3\xA9 \xF0\x9F\x98\x80\\n"
       "\"\n"
       "    }\n"
       "  ],\n"
       "  \"reopen\": {\n"
       "    \"last\": null,\n"
       "    \"trying\": \"/p/\xC3\xA9\"\n"
       "  }\n"
       "}\n"},
      {"invalid UTF-8", {{"/p/\xFF\xC3", "t\xE2\x82", "x"}}, {"/p/\xFF", std::nullopt}, "{\n"
       "  \"projects\": [\n"
       "    {\n"
       "      \"opened_at\": \"x\",\n"
       "      \"path\": \"/p/\xEF\xBF\xBD\xEF\xBF\xBD\",\n"
       "      \"title\": \"t\xEF\xBF\xBD\"\n"
       "    }\n"
       "  ],\n"
       "  \"reopen\": {\n"
       "    \"last\": \"/p/\xEF\xBF\xBD\",\n"
       "    \"trying\": null\n"
       "  }\n"
       "}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Since both writes keep what they find in the file, leftovers of the previous case have to go
    // first.
    std::filesystem::remove(file());
    ASSERT_TRUE(write_recent_projects(env_, c.projects).ok());
    ASSERT_TRUE(write_reopen_mark(env_, c.mark));
    EXPECT_EQ(test::read_file(file()), c.bytes);
  }
}

TEST_F(RecentStore, ProfileNamesTheFile) {
  // The profile becomes a suffix of the file name, recent-beta-2.json, and the plain recent.json
  // is not touched.
  vars_["VORIN_PROFILE"] = "beta-2";
  ASSERT_TRUE(write_reopen_mark(env_, Reopen{"/x", std::nullopt}));
  EXPECT_TRUE(std::filesystem::exists(app_data_dir(env_).value() / "recent-beta-2.json"));
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(RecentStore, ListAfterOpen) {
  const std::string a = folder("a"), b = folder("b");
  // Built by hand instead of through folder(), so that nothing exists at this path.
  const std::string gone = (home_.path() / "gone").string();
  std::vector<RecentProject> ten;
  for (int i = 0; i < 10; ++i) ten.push_back({folder("p" + std::to_string(i)), "P", "t"});

  struct Case {
    std::string name;
    std::vector<RecentProject> before;
    std::vector<std::string> paths_after;
  };
  // The expected list is a followed by p0 to p8. The list holds at most ten entries, so p9, the
  // last of the ten, falls off.
  std::vector<std::string> eleventh = {a};
  for (int i = 0; i < 9; ++i) eleventh.push_back(ten[i].path);
  // A trailing slash makes a different path: a + "/" names the same folder as a, yet both entries
  // remain.
  const std::vector<Case> cases = {
      {"same folder moves to the front", {{b, "B", "t"}, {a, "old", "t"}}, {a, b}},
      {"gone folders drop out", {{gone, "G", "t"}, {b, "B", "t"}}, {a, b}},
      {"paths compare as texts", {{a + "/", "A", "t"}}, {a, a + "/"}},
      {"an eleventh project pushes the oldest out", ten, eleventh},
  };
  for (const auto& c : cases) {
    const auto after = recent_list_after_open(c.before, {a, "A", "now"});
    std::vector<std::string> paths;
    for (const auto& p : after) paths.push_back(p.path);
    EXPECT_EQ(paths, c.paths_after) << c.name;
    // One case starts with a under the title "old", so this also shows that the new record
    // replaces the earlier one instead of just moving it forward.
    EXPECT_EQ(after.front().title, "A") << c.name;
  }
}

TEST_F(RecentStore, RememberOpenedProjectKeepsTryingOnlyForThatRoot) {
  const std::string a = folder("a"), b = folder("b");
  // A mark with both fields set to a is what decide_startup gives when it chooses to reopen a.
  ASSERT_TRUE(write_reopen_mark(env_, Reopen{a, a}));
  remember_opened_project(env_, a, "A");
  EXPECT_EQ(read_reopen_mark(env_), (Reopen{a, a}));
  // Opening another root moves "last" to b and clears "trying", since the pending attempt was for
  // a.
  remember_opened_project(env_, b, "B");
  EXPECT_EQ(read_reopen_mark(env_), (Reopen{b, std::nullopt}));
  const auto list = read_recent_projects(env_);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].path, b);
  EXPECT_EQ(list[1].path, a);
}

TEST(OpenedAt, WholeSecondsInUtc) {
  // 1797471605 is 20804 whole days, which reach 2026-12-17, plus 6005 seconds, which make
  // 01:40:05.
  EXPECT_EQ(opened_at_text(1797471605), "2026-12-17T01:40:05Z");
  // Times before 1970 are held at the epoch.
  EXPECT_EQ(opened_at_text(-5), "1970-01-01T00:00:00Z");
}

TEST(StartupDecision, FromTheMark) {
  struct Case {
    std::string name;
    Reopen mark;
    bool exists;
    std::optional<StartupOutcome> outcome;
    std::string path;
    Reopen new_mark;
  };
  // A set "trying" outranks "last": with both present and the path existing, the outcome is still
  // crashed, for "/T". Opening stores "/L" in both fields, so a start that does not finish is
  // noticed at the next one. The missing and crashed outcomes clear the mark, so the same failure
  // is not reported again.
  const std::vector<Case> cases = {
      {"nothing to reopen", {}, false, std::nullopt, "", {}},
      {"last exists", {"/L", std::nullopt}, true, StartupOutcome::open, "/L", {"/L", "/L"}},
      {"last missing", {"/L", std::nullopt}, false, StartupOutcome::missing, "/L", {}},
      {"reopen did not finish", {"/L", "/T"}, true, StartupOutcome::crashed, "/T", {}},
      {"trying alone", {std::nullopt, "/T"}, false, StartupOutcome::crashed, "/T", {}},
  };
  for (const auto& c : cases) {
    const auto d = decide_startup(c.mark, c.exists);
    EXPECT_EQ(d.outcome, c.outcome) << c.name;
    EXPECT_EQ(d.path, c.path) << c.name;
    EXPECT_EQ(d.new_mark, c.new_mark) << c.name;
  }
}

TEST(StartupTitle, RecentTitleElseLastComponent) {
  const std::vector<RecentProject> recent = {{"/books/novel", "My Novel", "t"}};
  // A path on the recent list gives its stored title. Otherwise a trailing slash is ignored, a
  // backslash separates as well, and "/" has no last component and gives itself.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/books/novel", "My Novel"}, {"/books/other/", "other"}, {"C:\\books\\win", "win"},
      {"plain", "plain"},           {"/", "/"},
  };
  for (const auto& [path, title] : cases) EXPECT_EQ(startup_title(recent, path), title) << path;
}

}  // namespace
}  // namespace vorin
