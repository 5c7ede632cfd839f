// Writing tasks through vorin-ipc as a child process, with a model server on this computer
// (127.0.0.1) the test starts: a synopsis of three scenes whose second request the server
// fails, one whose key is refused part way, a task refused while another of the project runs,
// and a cancel sent before its task. The cloud cases run through the dispatcher in
// ai_task_commands_test.cpp, whose provider the test can hand the app.

#include <gtest/gtest.h>

#include <filesystem>

#include "commands/ipc_session.hpp"
#include "support/local_model_answer.hpp"
#include "support/scripted_http_server.hpp"

namespace vorin::test {
namespace {

namespace fs = std::filesystem;

struct TaskIpcBook {
  TempDir home;
  TempDir books;
  ScriptedHttpServer local;
  IpcCalls s{home};
  std::vector<std::string> ids;

  TaskIpcBook() {
    const fs::path book = books.path() / "Book";
    s.ok("project_create", {{"path", book.string()}, {"title", "Book"}});
    const std::string root = s.ok("binder_tree")["manuscript"]["id"];
    for (const char* title : {"Harbour", "Boat", "Pier"}) {
      ids.push_back(s.ok("node_create", {{"parent", root}, {"kind", "doc"}, {"title", title}})["id"]);
      const json read = s.ok("doc_read", {{"id", ids.back()}});
      s.ok("doc_write", {{"id", ids.back()}, {"body", std::string("Mara waits at the ") + title + ".\n"},
                         {"baseHash", read["hash"]}});
    }
    s.ok("ai_settings_set", {{"patch", {{"ollama_endpoint", local.url("")}}}});
    local.enqueue(local_model_details());
  }

  json synopsis_run(std::uint32_t job) {
    return s.call("ai_task_run", {{"model", {{"provider", "ollama"}, {"model", "llama3.2"}}},
                                  {"task", {{"kind", "synopsis"}, {"ids", ids}}},
                                  {"job", job}});
  }

  std::vector<json> progress_of(std::uint32_t job) const {
    std::vector<json> got;
    for (const json& event : s.events) {
      if (event["event"] == "vorin://ai-task-progress" && event["payload"]["job"] == job) {
        got.push_back(event["payload"]);
      }
    }
    return got;
  }
};

TEST(AiTaskIpc, ASynopsisWhoseSecondRequestFailsIsPartialAndAStopEndsTheRun) {
  TaskIpcBook b;
  b.local.enqueue(local_model_answer("Mara waits."));
  b.local.enqueue(ScriptedResponse::with_status(404));  // the model is gone for this one
  b.local.enqueue(local_model_answer("Mara waits at the pier."));
  const json partial = b.synopsis_run(1)["ok"];
  EXPECT_EQ(partial["state"], "partial");
  ASSERT_EQ(partial["failed"].size(), 1u);
  EXPECT_EQ(partial["failed"][0]["id"], b.ids[1]);
  ASSERT_EQ(partial["result"]["items"].size(), 2u);
  EXPECT_EQ(partial["result"]["items"][1]["text"], "Mara waits at the pier.");
  const auto progress = b.progress_of(1);
  ASSERT_EQ(progress.size(), 4u);
  EXPECT_EQ(progress.front()["done"], 0);
  EXPECT_EQ(progress.back()["done"], 3);
  EXPECT_EQ(b.local.request_count(), 4u);  // the details, then the three scenes

  // A refusal of the sign-in stops the run: what came before stays, nothing more is sent.
  b.local.enqueue(local_model_answer("Mara waits."));
  b.local.enqueue(ScriptedResponse::with_status(401));
  const json stopped = b.synopsis_run(2)["ok"];
  EXPECT_EQ(stopped["state"], "stopped");
  EXPECT_EQ(stopped["failure"], "auth_failed");
  EXPECT_EQ(stopped["result"]["items"].size(), 1u);
  EXPECT_EQ(b.local.request_count(), 6u);
  EXPECT_EQ(b.s.end(), 0);
}

TEST(AiTaskIpc, OneTaskOfAProjectAtATimeAndACancelSentFirstSendsNothing) {
  TaskIpcBook b;
  for (int i = 0; i < 3; ++i) {
    ScriptedResponse slow = local_model_answer("Mara waits.");
    slow.delay = std::chrono::milliseconds(i == 0 ? 1500 : 0);
    b.local.enqueue(slow);
  }
  const int running = b.s.send("ai_task_run", {{"model", {{"provider", "ollama"}, {"model", "llama3.2"}}},
                                               {"task", {{"kind", "synopsis"}, {"ids", b.ids}}},
                                               {"job", 3}},
                               true);
  ASSERT_TRUE(b.s.wait_event("vorin://ai-task-progress", std::chrono::seconds(10)));
  const json refused = b.synopsis_run(4);
  EXPECT_EQ(refused["err"]["kind"], "busy") << refused.dump();
  EXPECT_EQ(b.s.answer(running)["ok"]["state"], "done");

  const std::size_t asked = b.local.request_count();
  EXPECT_EQ(b.s.ok("ai_task_cancel", {{"job", 5}}), json());
  const json cancelled = b.synopsis_run(5)["ok"];
  EXPECT_EQ(cancelled["state"], "cancelled");
  EXPECT_EQ(b.local.request_count(), asked);
  EXPECT_TRUE(b.progress_of(5).empty());
  EXPECT_EQ(b.s.end(), 0);
}

}  // namespace
}  // namespace vorin::test
