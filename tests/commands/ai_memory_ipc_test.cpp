// The story memory's commands through vorin-ipc as a child process: the status of
// every scene, one scene's memory read (never for an id that could name another
// path), clearing that keeps the dismissed names, a cancel of no running build,
// and a build with a local model served by a fake on 127.0.0.1.

#include <gtest/gtest.h>

#include <filesystem>

#include "commands/ipc_session.hpp"
#include "core/ai/scene_memory_file.hpp"
#include "support/b3sum_run.hpp"
#include "support/local_model_answer.hpp"
#include "support/scripted_http_server.hpp"

namespace vorin::test {
namespace {

namespace fs = std::filesystem;

TEST(AiMemoryIpc, StatusReadAndClearOverTheStoredMemories) {
  TempDir home;
  TempDir books;
  const fs::path book = books.path() / "Book";
  IpcCalls s(home);
  EXPECT_EQ(s.call("ai_memory_status")["err"]["kind"], "no_project");
  s.ok("project_create", {{"path", book.string()}, {"title", "Book"}});
  const std::string root = s.ok("binder_tree")["manuscript"]["id"];
  const std::string id = s.ok("node_create", {{"parent", root}, {"kind", "doc"}, {"title", "Scene"}})["id"];
  s.ok("node_create", {{"parent", root}, {"kind", "doc"}, {"title", "Other"}});
  EXPECT_EQ(s.ok("ai_memory_status"),
            json::parse(R"({"scenes":2,"built":0,"changed":0,"stale":0,"missing":2,"model":null,"built_at":null})"));

  SceneMemory memory;
  memory.id = id;
  memory.hash = "made from another text";
  memory.model = "m";
  memory.built = "2026-12-19T10:00:00+01:00";
  memory.summary = "What happens.";
  fs::create_directories(scene_memory_dir(book));
  write_file(scene_memory_path(book, id), scene_memory_json(memory));
  // A memory file outside the scenes folder, named by an id that climbs out of it.
  SceneMemory climbing = memory;
  climbing.id = "../notes";
  write_file(book / ".vorin" / "ai" / "notes.json", scene_memory_json(climbing));
  write_file(book / ".vorin" / "ai" / "codex-dismissed.json", "{\"v\":1,\"names\":[\"mara\"]}\n");

  const json status = s.ok("ai_memory_status");
  EXPECT_EQ(status["stale"], 1);
  EXPECT_EQ(status["missing"], 1);
  EXPECT_EQ(status["model"], json::parse(R"({"provider":"anthropic","model":"m"})"));
  EXPECT_EQ(s.ok("ai_memory_read", {{"id", id}})["summary"], "What happens.");
  for (const char* unsafe : {"../notes", "..", "", "a/b"}) {
    EXPECT_EQ(s.ok("ai_memory_read", {{"id", unsafe}}), json()) << unsafe;
  }

  // The estimate sends nothing: a local model needs no consent, a cloud one does.
  const json local = s.ok("ai_memory_estimate", {{"model", {{"provider", "ollama"}, {"model", "llama3.2:latest"}}},
                                                 {"scope", "stale"}});
  EXPECT_EQ(local["scenes"], 2);
  EXPECT_EQ(local["fresh"], 0);
  EXPECT_EQ(local["context"], 131072);
  EXPECT_EQ(local["cloud"], false);
  EXPECT_EQ(local["consent_needed"], false);
  EXPECT_EQ(local["sends"], json::parse(R"(["scene_titles","scene_text","codex_entries"])"));
  const json cloud = s.ok("ai_memory_estimate", {{"model", {{"provider", "openai"}, {"model", "gpt-4o"}}},
                                                 {"scope", "all"}});
  EXPECT_EQ(cloud["cloud"], true);
  EXPECT_EQ(cloud["consent_needed"], true);
  EXPECT_TRUE(s.call("ai_memory_estimate", {{"scope", "all"}}).contains("err"));  // the model is required
  EXPECT_FALSE(fs::exists(book / ".vorin" / "ai" / "scenes" / "other.json"));

  const json cleared = s.ok("ai_memory_clear");
  EXPECT_EQ(cleared["missing"], 2);
  EXPECT_TRUE(fs::exists(book / ".vorin" / "ai" / "codex-dismissed.json"));
  EXPECT_FALSE(fs::exists(book / ".vorin" / "ai" / "scenes"));
  EXPECT_FALSE(fs::exists(book / ".vorin" / "ai" / "notes.json"));
  EXPECT_EQ(s.ok("ai_memory_cancel", {{"job", 4}}), json());
  EXPECT_EQ(s.end(), 0);
}

TEST(AiMemoryIpc, ABuildWithALocalModelWritesEachScenesMemory) {
  TempDir home;
  TempDir books;
  ScriptedHttpServer local;
  const fs::path book = books.path() / "Book";
  IpcCalls s(home);
  s.ok("project_create", {{"path", book.string()}, {"title", "Book"}});
  const std::string root = s.ok("binder_tree")["manuscript"]["id"];
  const std::vector<std::pair<std::string, std::string>> scenes{{"Harbour", "Mara walks.\n"}, {"Boat", "Jon rows.\n"}};
  std::vector<std::string> ids;
  for (const auto& [title, body] : scenes) {
    ids.push_back(s.ok("node_create", {{"parent", root}, {"kind", "doc"}, {"title", title}})["id"]);
    const json read = s.ok("doc_read", {{"id", ids.back()}});
    s.ok("doc_write", {{"id", ids.back()}, {"body", body}, {"baseHash", read["hash"]}});
  }
  s.ok("ai_settings_set", {{"patch", {{"ollama_endpoint", local.url("")}}}});
  // The server is first asked what the model can do, once for the build.
  local.enqueue(local_model_details());
  local.enqueue(local_model_answer(R"({"summary": "Mara walks to the harbour.", "where": "the harbour"})"));
  local.enqueue(local_model_answer(R"({"summary": "Jon rows out."})"));

  const json model = {{"provider", "ollama"}, {"model", "llama3.2"}};
  const json built = s.ok("ai_memory_build", {{"model", model}, {"scope", "stale"}, {"job", 3}});
  EXPECT_EQ(built["built"], 2);
  EXPECT_EQ(built["input_tokens"], 80);
  EXPECT_EQ(built["output_tokens"], 18);
  EXPECT_EQ(built["status"]["built"], 2);
  EXPECT_EQ(built["status"]["model"], model);
  ASSERT_EQ(local.request_count(), 3u);
  EXPECT_EQ(local.requests()[0].target, "/api/show");
  EXPECT_EQ(local.requests()[1].target, "/api/chat");
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const json memory = json::parse(read_file(scene_memory_path(book, ids[i])));
    EXPECT_EQ(memory["hash"], b3sum_of(scenes[i].first + "\n" + scenes[i].second)) << scenes[i].first;
  }
  EXPECT_EQ(s.ok("ai_memory_read", {{"id", ids[0]}})["summary"], "Mara walks to the harbour.");
  std::vector<json> progress;
  for (const json& event : s.events) {
    if (event["event"] == "vorin://ai-memory-progress") progress.push_back(event["payload"]);
  }
  ASSERT_EQ(progress.size(), 3u);
  EXPECT_EQ(progress[1], (json{{"job", 3}, {"done", 1}, {"total", 2}, {"id", ids[1]}}));
  EXPECT_EQ(s.ok("ai_memory_status"),
            json::parse(R"({"scenes":2,"built":2,"changed":0,"stale":0,"missing":0,"model":{"provider":"ollama",)"
                        R"("model":"llama3.2"},"built_at":")" + built["status"]["built_at"].get<std::string>() + "\"}"));

  // A cloud model without the writer's leave: nothing leaves the machine.
  const json stopped = s.ok("ai_memory_build", {{"model", {{"provider", "openai"}, {"model", "gpt-5"}}},
                                                {"scope", "all"}, {"job", 4}});
  EXPECT_EQ(stopped["stopped"], "consent_required");
  EXPECT_EQ(stopped["built"], 0);
  EXPECT_EQ(local.request_count(), 3u);
  EXPECT_EQ(s.end(), 0);
}

}  // namespace
}  // namespace vorin::test
