// The story memory's commands through vorin-ipc as a child process: the status of
// every scene, one scene's memory read (never for an id that could name another
// path), clearing that keeps the dismissed names, and a cancel of no running build.

#include <gtest/gtest.h>

#include <filesystem>

#include "commands/ipc_session.hpp"
#include "core/ai/scene_memory_file.hpp"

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

}  // namespace
}  // namespace vorin::test
