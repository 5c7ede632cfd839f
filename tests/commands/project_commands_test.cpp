// The project commands through vorin-ipc as a child process: create, open, close and reopen
// from the recent list; the start-up reopen flow across restarts; outside edits and arriving
// conflict copies while a project is open; open progress on a larger project.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/app/app_identity.hpp"
#include "commands/ipc_session.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using test::IpcCalls;

using namespace std::chrono_literals;
using nlohmann::json;

class ProjectCommands : public ::testing::Test {
 protected:
  std::string folder(const std::string& name) const { return (books_ / name).string(); }
  json recent_file() const {
    return json::parse(test::read_file(home_.path() / std::string(kAppIdentifier) / "recent.json"));
  }
  test::TempDir home_;
  test::TempDir books_;
};

TEST_F(ProjectCommands, CreateOpenCloseAndReopenFromRecent) {
  IpcCalls s(home_);
  const json created = s.ok("project_create", {{"path", folder("One")}, {"title", "One"}});
  EXPECT_EQ(created["project"]["title"], "One");
  EXPECT_EQ(created["open"]["instance"], "1");
  EXPECT_TRUE(std::filesystem::exists(books_ / "One" / "vorin.yaml"));
  s.ok("project_create", {{"path", folder("Two")}, {"title", "Two"}});
  EXPECT_EQ(s.ok("project_close"), json());
  EXPECT_EQ(recent_file()["reopen"], json::parse(R"({"last":null,"trying":null})"));

  const json recent = s.ok("recent_projects");
  ASSERT_EQ(recent.size(), 2u);
  EXPECT_EQ(recent[0]["path"], folder("Two"));
  EXPECT_EQ(recent[1]["title"], "One");
  const json reopened = s.ok("project_open", {{"path", recent[1]["path"]}});
  EXPECT_EQ(reopened["project"]["title"], "One");
  EXPECT_EQ(reopened["open"]["instance"], "3");
  EXPECT_EQ(s.ok("recent_projects")[0]["path"], folder("One"));
  EXPECT_EQ(recent_file()["reopen"]["last"], folder("One"));

  struct Refusal {
    const char* cmd;
    json args;
    const char* kind;
  };
  std::filesystem::create_directories(books_ / "Plain");
  const std::vector<Refusal> refusals = {
      {"project_open", {{"path", folder("Plain")}}, "not_a_project"},
      {"project_create", {{"path", folder("One")}, {"title", "Again"}}, "already_exists"},
      {"project_create", {{"path", folder("Blank")}, {"title", "  "}}, "invalid"},
      {"project_create", {{"path", folder("One") + "/manuscript/Inner"}, {"title", "Inner"}}, "invalid"},
      {"project_create", {{"path", "relative/Book"}, {"title", "Book"}}, "invalid"},
  };
  for (const auto& r : refusals) EXPECT_EQ(s.call(r.cmd, r.args)["err"]["kind"], r.kind) << r.cmd;
  // A refused open leaves the open project in place.
  EXPECT_EQ(s.ok("project_flush"), json());
  EXPECT_EQ(s.end(), 0);
}

// A folder named with a trailing "/" or through a link to it by that name is one
// entry of the recent list, kept without the "/".
TEST_F(ProjectCommands, OneRecentEntryWhateverTheTrailingSlash) {
  IpcCalls s(home_);
  s.ok("project_create", {{"path", folder("Book")}, {"title", "Book"}});
  std::filesystem::create_symlink(books_ / "Book", books_ / "Link");
  for (const std::string path : {folder("Link"), folder("Link") + "/", folder("Link") + "//", folder("Link")}) {
    EXPECT_EQ(s.ok("project_open", {{"path", path}})["project"]["root"], folder("Link")) << path;
  }
  const json recent = s.ok("recent_projects");
  ASSERT_EQ(recent.size(), 2u);
  EXPECT_EQ(recent[0]["path"], folder("Link"));
  EXPECT_EQ(recent[1]["path"], folder("Book"));
  EXPECT_EQ(s.end(), 0);
}

TEST_F(ProjectCommands, StartupReopenFlow) {
  {
    IpcCalls s(home_);
    EXPECT_EQ(s.ok("project_startup"), json());
    s.ok("project_create", {{"path", folder("Saga")}, {"title", "The Saga"}});
  }  // the program ends with the project open: the mark names it
  {
    IpcCalls s(home_);
    EXPECT_EQ(s.ok("project_startup"), json::parse(R"({"path":")" + folder("Saga") + R"(","title":"The Saga","outcome":"open"})"));
    s.ok("project_open", {{"path", folder("Saga")}});
    s.ok("project_startup_done", {{"opened", true}});
  }
  {
    IpcCalls s(home_);
    EXPECT_EQ(s.ok("project_startup")["outcome"], "open");
  }  // ends before the reopen is reported: counts as a crash
  {
    IpcCalls s(home_);
    EXPECT_EQ(s.ok("project_startup"), json::parse(R"({"path":")" + folder("Saga") + R"(","title":"The Saga","outcome":"crashed"})"));
  }
  {
    IpcCalls s(home_);
    EXPECT_EQ(s.ok("project_startup"), json());
    s.ok("project_open", {{"path", folder("Saga")}});
  }
  std::filesystem::remove_all(books_ / "Saga");
  {
    IpcCalls s(home_);
    EXPECT_EQ(s.ok("project_startup")["outcome"], "missing");
    EXPECT_EQ(s.ok("project_startup"), json());
    EXPECT_EQ(s.ok("recent_projects"), json::array());
  }
}

TEST_F(ProjectCommands, OutsideChangesWhileOpen) {
  IpcCalls s(home_);
  s.ok("project_create", {{"path", folder("Book")}, {"title", "Book"}});
  std::this_thread::sleep_for(1500ms);  // the creation's own writes pass the watcher silently
  EXPECT_EQ(s.call("recent_projects").count("ok"), 1u);
  EXPECT_FALSE(s.has_event("vorin://external-change"));

  test::write_file(books_ / "Book" / "manuscript" / "ch1.md", "---\nid: ch1\ntitle: One\n---\nText.\n");
  EXPECT_TRUE(s.wait_event("vorin://external-change", 15s));

  test::write_file(books_ / "Book" / "manuscript" / "ch1.sync-conflict-20240501-101500-ABCD123.md",
                   "---\nid: ch1\n---\nTheirs.\n");
  EXPECT_TRUE(s.wait_event("vorin://conflict-arrival", 15s));
  EXPECT_TRUE(s.has_event("vorin://sync-conflict"));
}

TEST_F(ProjectCommands, OpenProgressOnALargerProject) {
  test::FileList files{{"vorin.yaml", test::minimal_project_yaml("Big")}};
  const std::string body(20000, 'w');
  for (int i = 0; i < 1500; ++i)
    files.push_back({"manuscript/c" + std::to_string(i) + ".md",
                     "---\nid: c" + std::to_string(i) + "\n---\n" + body + "\n"});
  test::write_project(books_ / "Big", files);
  IpcCalls s(home_);
  s.ok("project_open", {{"path", folder("Big")}});
  // Reads that finish within 300 ms send nothing; when anything was sent, the last says all.
  std::vector<json> progress;
  for (const auto& e : s.events)
    if (e["event"] == "vorin://open-progress") progress.push_back(e["payload"]);
  if (!progress.empty()) {
    EXPECT_EQ(progress.back()["done"], progress.back()["total"]);
    EXPECT_EQ(progress.back()["total"], 1501);
  }
}

// A restore of the whole project stopped before it removed a later scene: the
// open finishes it, and the tree it answers is the restored one.
TEST_F(ProjectCommands, OpeningFinishesAnInterruptedRestoreBeforeAnsweringTheTree) {
  IpcCalls s(home_);
  const std::string root = s.ok("project_create", {{"path", folder("Saga")}, {"title", "Saga"}})["tree"]["manuscript"]["id"];
  s.ok("node_create", {{"parent", root}, {"kind", "doc"}, {"title", "Dawn"}});
  const json first = s.ok("history_snapshot");
  const std::string later = s.ok("node_create", {{"parent", root}, {"kind", "doc"}, {"title", "Later"}})["id"];
  const json second = s.ok("history_snapshot");
  ASSERT_TRUE(std::filesystem::exists(books_ / "Saga/manuscript/Later.md"));
  s.ok("project_close");
  std::filesystem::create_directories(books_ / "Saga/.vorin/local");
  test::write_file(books_ / "Saga/.vorin/local/restore-journal.json",
                   json{{"version", first["id"]}, {"latest", second["id"]},
                        {"paths", {"manuscript/_folder.yaml", "manuscript/Later.md"}}}
                       .dump());
  const json reopened = s.ok("project_open", {{"path", folder("Saga")}});
  EXPECT_EQ(reopened["tree"].dump().find(later), std::string::npos) << reopened["tree"].dump();
  EXPECT_FALSE(std::filesystem::exists(books_ / "Saga/manuscript/Later.md"));
  EXPECT_FALSE(std::filesystem::exists(books_ / "Saga/.vorin/local/restore-journal.json"));
}

}  // namespace
}  // namespace vorin
