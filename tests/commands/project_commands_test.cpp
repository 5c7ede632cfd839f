// The project commands through vorin-ipc as a child process: create, open, close and reopen
// from the recent list; the start-up reopen flow across restarts; outside edits and arriving
// conflict copies while a project is open; open progress on a larger project.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/app/app_identity.hpp"
#include "support/child_process.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

const std::string kIpc = std::string(VORIN_BIN_DIR) + "/vorin-ipc";

// One run of vorin-ipc: calls answered in turn, events gathered on the way.
class Session {
 public:
  explicit Session(const test::TempDir& home)
      : child_(kIpc, {"XDG_DATA_HOME=" + home.path().string(), "VORIN_PROFILE=", "HOSTNAME=testbox"}) {}
  ~Session() { end(); }

  // {"ok": value} or {"err": rejection}.
  json call(const std::string& cmd, const json& args = json::object()) {
    const int id = ++next_id_;
    child_.write(json{{"id", id}, {"cmd", cmd}, {"args", args}}.dump() + "\n");
    while (auto line = child_.read_line(60s)) {
      json message = json::parse(*line);
      if (message.contains("event")) {
        events.push_back(std::move(message));
      } else if (message.value("id", json()) == id) {
        return message;
      }
    }
    ADD_FAILURE() << "no answer to " << cmd;
    return json::object();
  }
  json ok(const std::string& cmd, const json& args = json::object()) {
    json answer = call(cmd, args);
    EXPECT_TRUE(answer.contains("ok")) << cmd << ": " << answer.dump();
    return answer.value("ok", json());
  }
  // Waits for an event by name, reading further lines for at most `timeout`.
  bool wait_event(const std::string& name, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!has_event(name)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left <= 0ms) return false;
      auto line = child_.read_line(left);
      if (!line) return false;
      json message = json::parse(*line);
      if (message.contains("event")) events.push_back(std::move(message));
    }
    return true;
  }
  bool has_event(const std::string& name) const {
    return std::any_of(events.begin(), events.end(), [&](const json& e) { return e["event"] == name; });
  }
  int end() {
    if (ended_) return 0;
    ended_ = true;
    child_.close_input();
    (void)child_.read_all();
    return child_.wait();
  }

  std::vector<json> events;

 private:
  test::ChildProcess child_;
  int next_id_ = 0;
  bool ended_ = false;
};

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
  Session s(home_);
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
  Session s(home_);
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
    Session s(home_);
    EXPECT_EQ(s.ok("project_startup"), json());
    s.ok("project_create", {{"path", folder("Saga")}, {"title", "The Saga"}});
  }  // the program ends with the project open: the mark names it
  {
    Session s(home_);
    EXPECT_EQ(s.ok("project_startup"), json::parse(R"({"path":")" + folder("Saga") + R"(","title":"The Saga","outcome":"open"})"));
    s.ok("project_open", {{"path", folder("Saga")}});
    s.ok("project_startup_done", {{"opened", true}});
  }
  {
    Session s(home_);
    EXPECT_EQ(s.ok("project_startup")["outcome"], "open");
  }  // ends before the reopen is reported: counts as a crash
  {
    Session s(home_);
    EXPECT_EQ(s.ok("project_startup"), json::parse(R"({"path":")" + folder("Saga") + R"(","title":"The Saga","outcome":"crashed"})"));
  }
  {
    Session s(home_);
    EXPECT_EQ(s.ok("project_startup"), json());
    s.ok("project_open", {{"path", folder("Saga")}});
  }
  std::filesystem::remove_all(books_ / "Saga");
  {
    Session s(home_);
    EXPECT_EQ(s.ok("project_startup")["outcome"], "missing");
    EXPECT_EQ(s.ok("project_startup"), json());
    EXPECT_EQ(s.ok("recent_projects"), json::array());
  }
}

TEST_F(ProjectCommands, OutsideChangesWhileOpen) {
  Session s(home_);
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
  Session s(home_);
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

}  // namespace
}  // namespace vorin
