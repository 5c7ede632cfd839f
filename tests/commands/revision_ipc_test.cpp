// The revision commands through vorin-ipc as a child process, with the project's real
// history and watcher: ending revising makes a version first (and none without rounds),
// and a round file rewritten from outside is reported while the program's own writes
// pass silently.

#include <gtest/gtest.h>

#include <thread>

#include "commands/ipc_session.hpp"
#include "support/history_fixture.hpp"

namespace vorin::test {
namespace {

class RevisionIpc : public ::testing::Test {
 protected:
  std::filesystem::path book() const { return books_.path() / "Book"; }
  std::string commits() { return run_in(book(), "git rev-list --count HEAD").out; }
  // A scene with a body, written through the program.
  void scene(IpcCalls& s, const std::string& body) {
    const std::string root = s.ok("binder_tree")["manuscript"]["id"];
    const std::string id = s.ok("node_create", {{"parent", root}, {"kind", "doc"}, {"title", "Scene"}})["id"];
    const json read = s.ok("doc_read", {{"id", id}});
    s.ok("doc_write", {{"id", id}, {"body", body}, {"baseHash", read["hash"]}});
  }
  TempDir home_;
  TempDir books_;
};

TEST_F(RevisionIpc, EndingMakesAVersionFirst) {
  if (!git_available()) GTEST_SKIP() << "git is not installed";
  IpcCalls s(home_);
  s.ok("project_create", {{"path", book().string()}, {"title", "Book"}});
  scene(s, "Words.\n");
  s.ok("history_checkpoint", {{"reason", "manual"}});
  const std::string before = commits();
  EXPECT_EQ(s.ok("revision_end"), json::parse(R"({"checkpoint":null,"status":{"rounds":[],"current":null}})"));
  EXPECT_EQ(commits(), before);

  s.ok("revision_start");
  const json ended = s.ok("revision_end");
  EXPECT_EQ(ended["checkpoint"]["reason"], "before_revision_end");
  EXPECT_EQ(ended["status"], json::parse(R"({"rounds":[],"current":null})"));
  EXPECT_NE(commits(), before);
  EXPECT_NE(run_in(book(), "git log -1 --format=%B").out.find("Vorin-Reason: before_revision_end"), std::string::npos);
}

TEST_F(RevisionIpc, ARoundFileRewrittenOutsideIsReported) {
  IpcCalls s(home_);
  s.ok("project_create", {{"path", book().string()}, {"title", "Book"}});
  scene(s, "Words.\n");
  s.ok("revision_start");
  std::this_thread::sleep_for(1500ms);  // the round's own writes pass the watcher silently
  s.ok("revision_status");
  EXPECT_FALSE(s.has_event("vorin://revisions-changed"));

  write_file(book() / ".vorin/revisions/r1/round.yaml", "round: 1\nstarted: 2025-03-04T10:20:30+00:00\ndocs: 7\n");
  ASSERT_TRUE(s.wait_event("vorin://revisions-changed", 15s));
  for (const json& e : s.events)
    if (e["event"] == "vorin://revisions-changed")
      EXPECT_EQ(e["payload"], json::parse(R"({"rounds":[{"n":1,"started":"2025-03-04T10:20:30+00:00","docs":7}],"current":1})"));
}

}  // namespace
}  // namespace vorin::test
