#include "core/app/recent_store.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

TEST(RecentStore, ReadsWhatTheFileHoldsOrNothing) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file
    std::vector<RecentProject> projects;
    Reopen reopen;
  };
  const std::vector<Case> cases = {
      {"no file", nullptr, {}, {}},
      {"not json", "{oops", {}, {}},
      {"objects and a mark",
       R"({"projects":[{"opened_at":"2026-12-17T01:40:05Z","path":"/a","title":"A"}],"reopen":{"last":"/a","trying":null}})",
       {{"/a", "A", "2026-12-17T01:40:05Z"}},
       {"/a", std::nullopt}},
      {"three-element arrays", R"({"projects":[["/b","B","2026-01-01T00:00:00Z"]]})", {{"/b", "B", "2026-01-01T00:00:00Z"}}, {}},
      {"one entry without a title empties the list",
       R"({"projects":[{"opened_at":"x","path":"/a","title":"A"},{"opened_at":"x","path":"/b"}]})",
       {},
       {}},
      {"a mark that does not read", R"({"reopen":{"last":5}})", {}, {}},
      {"a mark with a missing key", R"({"reopen":{"trying":"/t"}})", {}, {std::nullopt, "/t"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    RecentStore store{dir / "recent.json"};
    if (c.file) write_file(dir / "recent.json", c.file);
    EXPECT_EQ(recent_read_projects(store), c.projects) << c.name;
    EXPECT_EQ(recent_read_reopen(store), c.reopen) << c.name;
  }
}

TEST(RecentStore, WritesKeysInNameOrderAndKeepsTheOtherKey) {
  TempDir dir;
  RecentStore store{dir / "sub" / "recent.json"};
  ASSERT_TRUE(recent_write_projects(store, {{"/p", "P", "2026-12-17T01:40:05Z"}}).ok());
  ASSERT_TRUE(recent_write_reopen(store, {"/p", std::nullopt}));
  EXPECT_EQ(nlohmann::ordered_json::parse(read_file(dir / "sub" / "recent.json")).dump(),
            R"({"projects":[{"opened_at":"2026-12-17T01:40:05Z","path":"/p","title":"P"}],)"
            R"("reopen":{"last":"/p","trying":null}})");
  EXPECT_EQ(recent_read_projects(store).size(), 1u);
}

TEST(RecentStore, AnUnreadableFileIsReplacedByTheNextWrite) {
  TempDir dir;
  write_file(dir / "recent.json", "[broken");
  RecentStore store{dir / "recent.json"};
  ASSERT_TRUE(recent_write_reopen(store, {"/x", "/x"}));
  EXPECT_EQ(recent_read_reopen(store), (Reopen{"/x", "/x"}));
}

TEST(RecentStore, WithoutAFolderWritesFailAndReadsAreEmpty) {
  RecentStore store;
  EXPECT_FALSE(recent_write_projects(store, {}).ok());
  EXPECT_FALSE(recent_write_reopen(store, {}));
  EXPECT_TRUE(recent_read_projects(store).empty());
}

TEST(RecentStore, ListUpdates) {
  TempDir dir;
  std::filesystem::create_directories(dir / "a");
  std::filesystem::create_directories(dir / "b");
  const std::string a = (dir / "a").string(), b = (dir / "b").string(), gone = (dir / "gone").string();
  struct Case {
    const char* name;
    std::vector<RecentProject> before;
    RecentProject entry;
    std::vector<std::string> paths_after;
  };
  std::vector<RecentProject> eleven;
  for (int i = 0; i < 10; ++i) {
    std::filesystem::create_directories(dir / std::to_string(i));
    eleven.push_back({(dir / std::to_string(i)).string(), "t", "x"});
  }
  std::vector<std::string> ten_after{a};
  for (int i = 0; i < 9; ++i) ten_after.push_back((dir / std::to_string(i)).string());
  const std::vector<Case> cases = {
      {"same folder moves to the front", {{b, "B", "1"}, {a, "A", "1"}}, {a, "A2", "2"}, {a, b}},
      {"a gone folder drops out", {{gone, "G", "1"}, {b, "B", "1"}}, {a, "A", "2"}, {a, b}},
      {"another spelling is another entry", {{a, "A", "1"}}, {a + "/", "A", "2"}, {a + "/", a}},
      {"the eleventh pushes the oldest out", eleven, {a, "A", "2"}, ten_after},
  };
  for (const auto& c : cases) {
    std::vector<std::string> paths;
    for (const auto& p : recent_list_with(c.before, c.entry)) paths.push_back(p.path);
    EXPECT_EQ(paths, c.paths_after) << c.name;
  }
  EXPECT_EQ(recent_existing({{gone, "G", "1"}, {b, "B", "1"}}), (std::vector<RecentProject>{{b, "B", "1"}}));
}

}  // namespace
}  // namespace vorin
