// A scripted writing session through vorin-ipc as a child process: create a
// project, build a binder, write and read a document (including a conflict),
// patch metadata, trash, restore and delete, and close; and the mentions of a
// codex entry after a write.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

  // The answer line of the call without its id: {"ok":...} or {"err":...}. The events
  // sent before it are kept in `events_`.
  std::string call_text(const std::string& cmd, nlohmann::json args = nlohmann::json::object()) {
    const int id = ++next_id_;
    child_.write(nlohmann::json{{"id", id}, {"cmd", cmd}, {"args", args}}.dump() + "\n");
    const std::string prefix = "{\"id\":" + std::to_string(id) + ",";
    while (auto line = child_.read_line()) {
      if (line->starts_with("{\"event\"")) {
        events_.push_back(nlohmann::json::parse(*line));
        continue;
      }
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
  std::vector<nlohmann::json> events_;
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

// A codex entry placed as a file, a scene written with its name: the mentions
// follow the write, with UTF-16 offsets (the emoji counts two).
TEST_F(IpcSession, MentionsFollowAWrite) {
  const auto folder = work_.path() / "Novel";
  const auto created = call("project_create", {{"path", folder.string()}, {"title", "Novel"}});
  if (created.contains("err") && created["err"]["kind"] == "not_implemented") GTEST_SKIP() << "not built";
  ok("project_close");
  std::filesystem::create_directories(folder / "codex/characters");
  test::write_file(folder / "codex/characters/mira.md",
                   "---\nid: mira1\ntitle: Mira\naliases:\n  - {text: Mi, case: sensitive}\n---\n");
  const auto snapshot = ok("project_open", {{"path", folder.string()}});
  const std::string root = snapshot["tree"]["manuscript"]["id"];

  const auto list = ok("codex_list");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["title"], "Mira");
  EXPECT_EQ(ok("codex_patterns"),
            nlohmann::json::parse(R"([{"entry_id":"mira1","text":"Mira","case":"auto"},)"
                                  R"({"entry_id":"mira1","text":"Mi","case":"sensitive"}])"));
  EXPECT_EQ(ok("mentions", {{"entryId", "mira1"}}), nlohmann::json::array());

  const std::string scene = ok("node_create", {{"parent", root}, {"kind", "doc"}, {"title", "Dawn"}})["id"];
  const auto read = ok("doc_read", {{"id", scene}});
  events_.clear();
  ok("doc_write", {{"id", scene}, {"body", "\xF0\x9F\x8C\x85 Mira woke. MI? Mi.\n"}, {"baseHash", read["hash"]}});
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0]["event"], "vorin://mentions-updated");
  EXPECT_EQ(events_[0]["payload"], nlohmann::json::parse(R"({"entries":["mira1"]})"));
  EXPECT_EQ(ok("mentions", {{"entryId", "mira1"}}),
            nlohmann::json::parse(R"([{"doc":")" + scene +
                                  R"(","title":"Dawn","path":"manuscript/Dawn.md","count":2,"first_start":3,"first_end":7}])"));
  EXPECT_EQ(call("mentions", {{"entryId", "nobody"}})["err"]["kind"], "not_found");

  ok("project_close");
  EXPECT_EQ(call("codex_list")["err"]["kind"], "no_project");
  child_.close_input();
  EXPECT_EQ(child_.wait(), 0);
}

// Collections through vorin-ipc: a manual and a smart one saved, evaluated,
// listed and deleted; the file keeps one flow line per collection.
TEST_F(IpcSession, CollectionsSavedEvaluatedAndDeleted) {
  const auto folder = work_.path() / "Novel";
  const auto created = call("project_create", {{"path", folder.string()}, {"title", "Novel"}});
  if (created.contains("err") && created["err"]["kind"] == "not_implemented") GTEST_SKIP() << "not built";
  const std::string root = created["ok"]["tree"]["manuscript"]["id"];
  const std::string storm = ok("node_create", {{"parent", root}, {"kind", "doc"}, {"title", "Storm"}})["id"];
  const std::string calm = ok("node_create", {{"parent", root}, {"kind", "doc"}, {"title", "Calm"}})["id"];
  ok("doc_set_meta", {{"id", calm}, {"patch", {{"status", "Draft"}}}});

  const auto picks = ok("collection_save", {{"collection", {{"id", ""}, {"name", "Picks"}, {"kind", "manual"},
                                                            {"color", "koke"}, {"items", {calm, storm}}}}});
  const std::string picks_id = picks["id"];
  const auto drafts = ok("collection_save",
                         {{"collection",
                           {{"id", ""}, {"name", "Drafts"}, {"kind", "smart"}, {"color", "fuji"},
                            {"items", nlohmann::json::array()},
                            {"query", {{"text", nullptr}, {"regex", false}, {"case", false},
                                       {"scope", nlohmann::json::array()}, {"filters", {{"status", {"draft"}}}}}}}}});
  const std::string drafts_id = drafts["id"];
  EXPECT_EQ(drafts["collections"].size(), 2u);
  EXPECT_EQ(ok("collection_eval", {{"id", picks_id}}), (nlohmann::json{calm, storm}));
  EXPECT_EQ(ok("collection_eval", {{"id", drafts_id}}), (nlohmann::json{calm}));
  EXPECT_EQ(test::read_file(folder / "collections.yaml"),
            "- { id: " + picks_id + ", name: Picks, kind: manual, color: koke, items: [" + calm + ", " + storm +
                "] }\n- { id: " + drafts_id + ", name: Drafts, kind: smart, query: { filters: { status: [draft] } } }\n");

  EXPECT_EQ(ok("collection_delete", {{"id", picks_id}}).size(), 1u);
  EXPECT_EQ(call("collection_eval", {{"id", picks_id}})["err"]["kind"], "not_found");
  EXPECT_EQ(ok("collections_list")[0]["name"], "Drafts");
  ok("project_close");
  EXPECT_EQ(call("collections_list")["err"]["kind"], "no_project");
  child_.close_input();
  EXPECT_EQ(child_.wait(), 0);
}

}  // namespace
}  // namespace vorin
