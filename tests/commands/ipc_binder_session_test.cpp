// A scripted writing session through vorin-ipc as a child process: create a
// project, build a binder, write and read a document (including a conflict),
// patch metadata, trash, restore and delete, and close.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "core/project/content_hash.hpp"
#include "support/child_process.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

const std::string kIpc = std::string(VORIN_BIN_DIR) + "/vorin-ipc";

class IpcSession : public ::testing::Test {
 protected:
  IpcSession() : child_(kIpc, {"XDG_DATA_HOME=" + home_.path().string(), "VORIN_PROFILE="}) {}

  // The answer line of the call, events skipped, without its id: {"ok":...} or {"err":...}.
  std::string call_text(const std::string& cmd, nlohmann::json args = nlohmann::json::object()) {
    const int id = ++next_id_;
    child_.write(nlohmann::json{{"id", id}, {"cmd", cmd}, {"args", args}}.dump() + "\n");
    const std::string prefix = "{\"id\":" + std::to_string(id) + ",";
    while (auto line = child_.read_line()) {
      if (line->starts_with("{\"event\"")) continue;
      EXPECT_TRUE(line->starts_with(prefix)) << *line;
      return "{" + line->substr(prefix.size());
    }
    ADD_FAILURE() << "no answer to " << cmd;
    return "null";
  }
  nlohmann::json call(const std::string& cmd, nlohmann::json args = nlohmann::json::object()) {
    return nlohmann::json::parse(call_text(cmd, std::move(args)));
  }
  nlohmann::json ok(const std::string& cmd, nlohmann::json args = nlohmann::json::object()) {
    auto answer = call(cmd, std::move(args));
    EXPECT_TRUE(answer.contains("ok")) << cmd << ": " << answer.dump();
    return answer.value("ok", nlohmann::json());
  }

  test::TempDir home_;
  test::TempDir work_;
  test::ChildProcess child_;
  int next_id_ = 0;
};

TEST_F(IpcSession, WritingSession) {
  const std::string folder = (work_.path() / "Novel").string();
  const auto snapshot = call("project_create", {{"path", folder}, {"title", "Novel"}});
  if (snapshot.contains("err") && snapshot["err"].is_object() && snapshot["err"]["kind"] == "not_implemented")
    GTEST_SKIP() << "project commands are not built";
  ASSERT_TRUE(snapshot.contains("ok")) << snapshot.dump();
  const std::string root = snapshot["ok"]["tree"]["manuscript"]["id"];

  const std::string part = ok("node_create", {{"parent", root}, {"kind", "folder"}, {"title", "Part"}})["id"];
  const std::string scene = ok("node_create", {{"parent", part}, {"kind", "doc"}, {"title", "Rain"}})["id"];
  const auto tree = ok("binder_tree");
  EXPECT_EQ(tree["manuscript"]["children"][0]["children"][0]["path"], "manuscript/Part/Rain.md");

  const auto read = ok("doc_read", {{"id", scene}});
  EXPECT_EQ(read["body"], "");
  const std::string body = "Rain again.\n";
  EXPECT_EQ(call_text("doc_write", {{"id", scene}, {"body", body}, {"baseHash", read["hash"]}}),
            R"({"ok":{"kind":"written","hash":")" + content_hash(body) + R"(","counts":{"words":2,"chars":10}}})");
  EXPECT_EQ(ok("doc_read", {{"id", scene}})["hash"], content_hash(body));

  // Someone else saves the file; the stale save is refused and kept.
  test::write_file(work_.path() / "Novel/manuscript/Part/Rain.md",
                   "---\nid: " + scene + "\ntitle: Rain\n---\nSun.\n");
  const auto conflict = ok("doc_write", {{"id", scene}, {"body", "Mine.\n"}, {"baseHash", content_hash(body)}});
  EXPECT_EQ(conflict["kind"], "conflict");
  EXPECT_EQ(conflict["theirs_hash"], content_hash("Sun.\n"));
  EXPECT_TRUE(std::string(conflict["saved_to"]).starts_with(".vorin/conflicts/Rain." + scene + "."));

  EXPECT_EQ(call_text("doc_set_meta", {{"id", scene}, {"patch", {{"status", "done"}}}}),
            R"({"ok":{"id":")" + scene + R"(","title":"Rain","label":null,"status":"done","synopsis":null,)"
                                         R"("keywords":[],"target":null,"meta":{},"trashed_from":null}})");
  EXPECT_EQ(ok("node_rename", {{"id", scene}, {"title", "Storm"}})["manuscript"]["children"][0]["children"][0]["title"],
            "Storm");

  EXPECT_EQ(ok("node_trash", {{"id", part}})["trash"][0]["trashed_from"], root);
  EXPECT_EQ(ok("node_restore", {{"id", part}})["manuscript"]["children"][0]["id"], part);
  ok("node_trash", {{"id", part}});
  const auto deleted = ok("trash_empty");
  EXPECT_EQ(deleted["removed"], (nlohmann::json{part, scene}));
  // The history keeps what the delete removes: a checkpoint just before it.
  EXPECT_EQ(deleted["checkpoint"]["kind"], "checkpoint");
  EXPECT_EQ(deleted["checkpoint"]["reason"], "before_delete");
  EXPECT_EQ(deleted["kept"], nlohmann::json::array());
  EXPECT_EQ(deleted["tree"]["trash"], nlohmann::json::array());

  EXPECT_EQ(call_text("node_rename", {{"id", scene}, {"title", "x"}}),
            R"({"err":{"kind":"not_found","message":"not found: )" + scene + "\"}}");
  ok("project_close");
  child_.close_input();
  EXPECT_EQ(child_.wait(), 0);
}

}  // namespace
}  // namespace vorin
