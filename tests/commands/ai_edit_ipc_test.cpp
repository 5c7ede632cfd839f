// The assistant's edit commands through vorin-ipc as a child process, with the
// project's real history: placed marks reach the file and one version of the
// assistant's; a stale base hash writes nothing; notes taken out of a folder
// once and only once; a rejected result saved without a version; a commit.

#include <gtest/gtest.h>

#include <functional>

#include "commands/ipc_session.hpp"
#include "support/history_fixture.hpp"

namespace vorin::test {
namespace {

class AiEditIpc : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!git_available()) GTEST_SKIP() << "git is not installed";
  }
  std::filesystem::path book() const { return books_.path() / "Book"; }
  std::string git(const std::string& command) { return run_in(book(), command).out; }
  std::string commits() { return git("git rev-list --count HEAD"); }
  std::string ai_versions() { return git("git log --format=%B | grep -c '^Vorin-Origin: ai$'"); }
  // A scene with a body, written through the program, in `parent`; answers its id.
  std::string scene(IpcCalls& s, const std::string& parent, const std::string& body) {
    const std::string id = s.ok("node_create", {{"parent", parent}, {"kind", "doc"}, {"title", "Scene"}})["id"];
    const json read = s.ok("doc_read", {{"id", id}});
    s.ok("doc_write", {{"id", id}, {"body", body}, {"baseHash", read["hash"]}});
    return id;
  }
  // The body in the scene's file, as on disk.
  std::string file_body(IpcCalls& s, const std::string& id) {
    const std::string text = read_file(book() / path_of(s, id));
    return text.substr(text.find("\n---\n") + 5);
  }
  std::string path_of(IpcCalls& s, const std::string& id) {
    const json tree = s.ok("binder_tree");
    std::function<std::string(const json&)> find = [&](const json& node) -> std::string {
      if (node["id"] == id) return node["path"];
      for (const json& child : node["children"])
        if (std::string p = find(child); !p.empty()) return p;
      return "";
    };
    return find(tree["manuscript"]);
  }
  TempDir home_;
  TempDir books_;
};

TEST_F(AiEditIpc, PlacedMarksAreOnDiskInOneVersionOfTheAssistant) {
  IpcCalls s(home_);
  s.ok("project_create", {{"path", book().string()}, {"title", "Book"}});
  const std::string root = s.ok("binder_tree")["manuscript"]["id"];
  const std::string id = scene(s, root, "The quick fox saw the lamp.\n");
  s.ok("history_checkpoint", {{"reason", "manual"}});
  const std::string hash = s.ok("doc_read", {{"id", id}})["hash"];
  EXPECT_EQ(ai_versions(), "0\n");

  const json items = json::parse(R"([{"kind":"edit","old":"quick","new":"slow","why":"tone"},
      ["note","lamp","Which lamp?",null],{"kind":"edit","old":"wolf","new":"dog","why":"x"}])");
  const json placed = s.ok("ai_place", {{"doc", id}, {"baseHash", hash}, {"items", items}, {"title", "Line edits"}});
  EXPECT_EQ(placed["items"], json::parse(R"([{"index":0,"outcome":"placed"},{"index":1,"outcome":"placed"},
      {"index":2,"outcome":"stale"}])"));
  const std::string marked = "The {~~quick~>slow~~}{>>@ai: tone<<} fox saw the {==lamp==}{>>@ai: Which lamp?<<}.\n";
  EXPECT_EQ(file_body(s, id), marked);
  EXPECT_EQ(placed["change"]["hash"], s.ok("doc_read", {{"id", id}})["hash"]);
  EXPECT_EQ(placed["version"]["origin"], "ai");
  EXPECT_EQ(placed["version"]["title"], "Line edits");
  EXPECT_EQ(ai_versions(), "1\n");
  EXPECT_NE(git("git log -1 --format=%B").find("Vorin-Origin: ai"), std::string::npos);

  // The old hash is stale now: a conflict, and nothing more is written.
  const std::string before = commits();
  const json stale = s.call("ai_place", {{"doc", id}, {"baseHash", hash}, {"items", items}, {"title", "Again"}});
  ASSERT_TRUE(stale.contains("err")) << stale.dump();
  EXPECT_EQ(stale["err"]["kind"], "conflict");
  EXPECT_EQ(stale["err"]["message"], "changed on disk since it was read: " + id);
  EXPECT_EQ(file_body(s, id), marked);
  EXPECT_EQ(commits(), before);

  // Nothing placeable: nothing written, no version.
  const std::string now = s.ok("doc_read", {{"id", id}})["hash"];
  const json none = s.ok("ai_place", {{"doc", id}, {"baseHash", now}, {"title", "None"},
                                      {"items", json::parse(R"([{"kind":"note","text":"x","anchor":"quick"}])")}});
  EXPECT_EQ(none, json::parse(R"({"change":null,"version":null,"items":[{"index":0,"outcome":"ambiguous"}]})"));
  EXPECT_EQ(commits(), before);
}

TEST_F(AiEditIpc, NotesComeOutOfAFolderOnceAndOnlyOnce) {
  IpcCalls s(home_);
  s.ok("project_create", {{"path", book().string()}, {"title", "Book"}});
  const std::string root = s.ok("binder_tree")["manuscript"]["id"];
  const std::string folder = s.ok("node_create", {{"parent", root}, {"kind", "folder"}, {"title", "Part"}})["id"];
  const std::string one = scene(s, folder, "A {==lamp==}{>>@ai: which?<<} and {~~b~>c~~}{>>@ai: why<<}.\n");
  const std::string two = scene(s, folder, "Plain{>>mine<<} text{>>@ai: n<<}.\n");
  const std::string three = scene(s, folder, "Nothing to take out.\n");
  s.ok("history_checkpoint", {{"reason", "manual"}});

  const json first = s.ok("ai_unmark", {{"ids", {folder, one}}, {"title", "Remove AI notes"}});
  EXPECT_EQ(first["removed"], 3);
  ASSERT_EQ(first["changes"].size(), 2u);
  EXPECT_EQ(first["changes"][0]["id"], one);
  EXPECT_EQ(first["changes"][1]["id"], two);
  EXPECT_EQ(first["version"]["origin"], "ai");
  EXPECT_EQ(file_body(s, one), "A lamp and {~~b~>c~~}.\n");
  EXPECT_EQ(file_body(s, two), "Plain{>>mine<<} text.\n");
  EXPECT_EQ(file_body(s, three), "Nothing to take out.\n");

  const std::string before = commits();
  EXPECT_EQ(s.ok("ai_unmark", {{"ids", {folder}}, {"title", "Remove AI notes"}}),
            json::parse(R"({"changes":[],"removed":0,"version":null})"));
  EXPECT_EQ(commits(), before);
  EXPECT_EQ(s.call("ai_unmark", {{"ids", {"nosuchid"}}, {"title", "t"}})["err"]["kind"], "not_found");
}

TEST_F(AiEditIpc, ARejectedResultIsSavedWithoutAVersionAndACommitMakesOne) {
  IpcCalls s(home_);
  s.ok("project_create", {{"path", book().string()}, {"title", "Book"}});
  const std::string root = s.ok("binder_tree")["manuscript"]["id"];
  const std::string id = scene(s, root, "The {~~quick~>slow~~}{>>@ai: tone<<} fox.\n");
  s.ok("history_checkpoint", {{"reason", "manual"}});
  const std::string before = commits();

  std::string hash = s.ok("doc_read", {{"id", id}})["hash"];
  const json rejected = s.ok("ai_resolve", {{"doc", id}, {"baseHash", hash}, {"body", "The quick fox.\n"},
                                            {"accepted", false}, {"title", "Review"}});
  EXPECT_TRUE(rejected["version"].is_null());
  EXPECT_EQ(rejected["change"]["id"], id);
  EXPECT_EQ(file_body(s, id), "The quick fox.\n");
  EXPECT_EQ(commits(), before);

  // The settled text is committed as the assistant's version.
  const json version = s.ok("ai_commit", {{"title", "AI review"}});
  EXPECT_EQ(version["origin"], "ai");
  EXPECT_EQ(version["kind"], "apply");
  EXPECT_EQ(ai_versions(), "1\n");
  // Nothing changed since: no version.
  EXPECT_TRUE(s.ok("ai_commit", {{"title", "AI review"}}).is_null());

  hash = s.ok("doc_read", {{"id", id}})["hash"];
  const json accepted = s.ok("ai_resolve", {{"doc", id}, {"baseHash", hash}, {"body", "The slow fox.\n"},
                                            {"accepted", true}, {"title", "Review"}});
  EXPECT_EQ(accepted["version"]["origin"], "ai");
  EXPECT_EQ(ai_versions(), "2\n");
  const json stale = s.call("ai_resolve", {{"doc", id}, {"baseHash", hash}, {"body", "x\n"}, {"accepted", true},
                                           {"title", "Review"}});
  EXPECT_EQ(stale["err"]["kind"], "conflict");
  EXPECT_EQ(file_body(s, id), "The slow fox.\n");
}

}  // namespace
}  // namespace vorin::test
