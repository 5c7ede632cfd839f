// Writing tasks through the dispatcher against a fake Anthropic provider on
// 127.0.0.1: a synopsis of three scenes whose second request times out or is
// refused, a second task of the same project, a cancel before the run,
// consent, the estimate's figures, and the reasoning level argument.

#include <future>
#include <map>
#include <mutex>

#include "commands/ai_provider_session.hpp"
#include "core/ai/ai_http.hpp"
#include "core/ai/scene_memory_file.hpp"
#include "support/fake_key_store.hpp"
#include "support/scripted_http_server.hpp"

namespace vorin::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

// Each event ends at its blank line. The output count of 6 in message_delta takes the place of the
// 1 in message_start: two such answers are expected to sum to 12 output tokens, not 14.
const std::string kAnswerStream =
    "data: {\"type\":\"message_start\",\"message\":{\"usage\":{\"input_tokens\":40,\"output_tokens\":1}}}\n\n"
    "data: {\"type\":\"content_block_delta\",\"delta\":{\"type\":\"text_delta\",\"text\":\"A quiet return.\"}}\n\n"
    "data: {\"type\":\"message_delta\",\"usage\":{\"output_tokens\":6}}\n\n"
    "data: {\"type\":\"message_stop\"}\n\n";

// The delay lets a test hold a request open while it makes another call; by default the answer
// comes at once.
ScriptedResponse answer(std::chrono::milliseconds delay = 0ms) {
  ScriptedResponse response = ScriptedResponse::ok(kAnswerStream, "text/event-stream");
  response.announce_length = false;
  response.delay = delay;
  return response;
}

// A 401 ends the whole task as auth_failed, while a timeout costs only the scene it hits.
ScriptedResponse refused_key() {
  ScriptedResponse response = ScriptedResponse::with_status(401);
  response.headers.emplace_back("Content-Type", "application/json");
  response.body = {{0ms, R"({"type":"error","error":{"type":"authentication_error","message":"invalid x-api-key"}})"}};
  return response;
}

// A provider that gives up on an answer within a second, so a silent one times out.
std::shared_ptr<FakeProviderWorld> impatient_world() {
  auto world = std::make_shared<FakeProviderWorld>();
  // The 4s silence in the partial test must stay above this second, and the 500ms delay in the
  // busy test below it. Moving the limit past either one changes what that test proves.
  world->limits.answer_start = world->limits.cloud_idle = 1s;
  world->limits.cloud_total = 5s;
  return world;
}

// Each test starts with three written scenes, a stored key, a listed model and full consent, so a
// test takes away just the one thing it is about. The listing is itself a request to the provider,
// which is why the tests count with request_count_after_listing.
class AiTaskCommands : public AiProviderSession {
 protected:
  AiTaskCommands() : AiProviderSession(impatient_world()) {
    for (const char* label : {"s1", "s2", "s3"}) scenes_.push_back(scene(label));
    EXPECT_TRUE(call("ai_key_set", {{"provider", "anthropic"}, {"key", "sk-test"}}).ok);
    list_models("anthropic", R"({"data":[{"id":"claude-haiku-4-5"}]})");
    grant();
  }
  ScriptedHttpServer& server() { return world_->provider; }
  // Keeps the order of sending but does not filter by job, so a test that compares the whole list
  // should run a single job.
  std::vector<json> progress() const {
    std::vector<json> sent;
    for (const SentEvent& event : world_->sent()) {
      if (event.name == "vorin://ai-task-progress") sent.push_back(event.payload);
    }
    return sent;
  }

  // A write needs the hash of the body it replaces, so the new scene is read first and its hash
  // goes back as baseHash. The label in the body makes the scene texts differ.
  std::string scene(const std::string& label) {
    const std::string id = create(label, {{"parent", root_id_}, {"kind", "doc"}, {"title", "Scene " + label}});
    const json read = json::parse(call("doc_read", {{"id", id}}).json);
    EXPECT_TRUE(call("doc_write", {{"id", id}, {"body", "The boats of " + label + " came in at dusk.\n"},
                                   {"baseHash", read["hash"]}})
                    .ok);
    return id;
  }
  // Grants more than a synopsis needs, which is scene titles and scene text, so the same consent
  // serves the other kinds of task. It is also called again to restore a revoked consent.
  void grant() {
    EXPECT_TRUE(call("ai_consent_grant", {{"provider", "anthropic"},
                                          {"sends", {"scene_titles", "scene_text", "synopses", "codex_entries"}}})
                    .ok);
  }

  static json model() { return {{"provider", "anthropic"}, {"model", "claude-haiku-4-5"}}; }
  json synopsis() const { return {{"kind", "synopsis"}, {"ids", scenes_}}; }
  // The job number is what progress events carry and what ai_task_cancel takes.
  json run_args(std::uint32_t job) const { return {{"model", model()}, {"task", synopsis()}, {"job", job}}; }
  // Requests go out in this order, so the n-th queued response answers the n-th scene.
  std::vector<std::string> scenes_;
};

// One scene that times out is listed under failed and the run goes on to the next. answer_of shows
// ids by label, as {s2}, while the progress events are compared with scenes_.
TEST_F(AiTaskCommands, ThreeSynopsesWhoseSecondTimesOutArePartial) {
  server().enqueue(answer());
  server().enqueue(ScriptedResponse::silent(4s));
  server().enqueue(answer());
  const json got = answer_of(call("ai_task_run", run_args(4)));
  EXPECT_EQ(got["state"], "partial");
  EXPECT_EQ(got["failed"], json::parse(R"([{"id":"{s2}","failure":"timeout"}])"));
  ASSERT_EQ(got["result"]["items"].size(), 2u);
  EXPECT_EQ(got["result"]["kind"], "synopsis");
  EXPECT_EQ(got["result"]["items"][0]["id"], "{s1}");
  EXPECT_EQ(got["result"]["items"][0]["text"], "A quiet return.");
  EXPECT_EQ(got["result"]["items"][1]["id"], "{s3}");
  // Only the two answered scenes count: 2 x 40 input tokens and 2 x 6 output tokens. The one that
  // timed out adds nothing.
  EXPECT_EQ(got["input_tokens"], 80);
  EXPECT_EQ(got["output_tokens"], 12);
  std::vector<json> expected;
  // An event goes out before each scene with the number already finished, so 0, 1 and 2, and a
  // last one with 3 and no id. The failed scene counts as done, or the last event would say 2.
  for (int done = 0; done < 3; ++done) {
    expected.push_back({{"job", 4}, {"done", done}, {"total", 3}, {"id", scenes_[done]}});
  }
  expected.push_back({{"job", 4}, {"done", 3}, {"total", 3}, {"id", nullptr}});
  EXPECT_EQ(progress(), expected);
  EXPECT_EQ(requests_after_listing().at(0).header("x-api-key"), "sk-test");
}

// The first scene's text is kept, and the count of 2 shows that the third scene was not asked for
// after the refusal.
TEST_F(AiTaskCommands, ARefusedKeyStopsTheTask) {
  server().enqueue(answer());
  server().enqueue(refused_key());
  const json got = answer_of(call("ai_task_run", run_args(5)));
  EXPECT_EQ(got["state"], "stopped");
  EXPECT_EQ(got["failure"], "auth_failed");
  EXPECT_TRUE(got["detail"].is_string()) << got;
  EXPECT_EQ(got["result"]["items"].size(), 1u);
  EXPECT_EQ(request_count_after_listing(), 2u);
}

TEST_F(AiTaskCommands, OneTaskOfAProjectAtATime) {
  server().enqueue(answer(500ms));  // under the answer-start limit
  server().enqueue(answer());
  server().enqueue(answer());
  // The callback writes to this local promise, so the test must wait for the first task's answer
  // before it returns.
  std::promise<Answer> first;
  dispatcher_.dispatch(IpcCall{"ai_task_run", run_args(6),
                               [&first](bool ok, std::string text) { first.set_value({ok, std::move(text)}); }});
  while (request_count_after_listing() == 0) std::this_thread::sleep_for(5ms);
  // The first request has reached the server and is held there for 500ms, so job 6 still has the
  // project's slot when job 7 asks for it.
  const Answer second = call("ai_task_run", run_args(7));
  EXPECT_FALSE(second.ok);
  EXPECT_EQ(json::parse(second.json)["kind"], "busy");
  EXPECT_NE(second.json.find((fs::path(".vorin") / "ai").string()), std::string::npos) << second;
  EXPECT_EQ(json::parse(first.get_future().get().json)["state"], "done");
  // The slot is free again, and the cancel of the ended job is only remembered.
  EXPECT_EQ(call("ai_task_cancel", {{"job", 6}}), (Answer{true, "null"}));
  // Job 7 was turned away without a request, so job 6 used up the three earlier answers and this
  // run of one scene needs one more.
  server().enqueue(answer());
  const json again =
      answer_of(call("ai_task_run", {{"model", model()}, {"task", {{"kind", "synopsis"}, {"ids", {scenes_[0]}}}}, {"job", 8}}));
  EXPECT_EQ(again["state"], "done");
}

// The cancel is remembered by its number and met when job 9 starts. The run still gives a full
// answer with zero counts rather than an error, and not even the first progress event goes out.
TEST_F(AiTaskCommands, ACancelBeforeTheRunSendsNothing) {
  EXPECT_EQ(call("ai_task_cancel", {{"job", 9}}), (Answer{true, "null"}));
  const json got = answer_of(call("ai_task_run", run_args(9)));
  EXPECT_EQ(got, json::parse(R"({"state":"cancelled","result":null,"failed":[],"failure":null,"detail":null,
      "unreadable":0,"input_tokens":0,"output_tokens":0,"cached_tokens":0})"));
  EXPECT_EQ(request_count_after_listing(), 0u);
  EXPECT_TRUE(progress().empty());
}

// Missing consent is a stopped task, not a failed call. The estimate names just the kinds of
// content this task would send, two of the four that grant() covers.
TEST_F(AiTaskCommands, WithoutConsentNothingIsSent) {
  ASSERT_TRUE(call("ai_consent_revoke", {{"provider", "anthropic"}}).ok);
  const json got = answer_of(call("ai_task_run", run_args(10)));
  EXPECT_EQ(got["state"], "stopped");
  EXPECT_EQ(got["failure"], "consent_required");
  EXPECT_EQ(request_count_after_listing(), 0u);
  const json estimate = answer_of(call("ai_task_estimate", {{"model", model()}, {"task", synopsis()}}));
  EXPECT_EQ(estimate["consent_needed"], true);
  EXPECT_EQ(estimate["missing_sends"], json::parse(R"(["scene_titles","scene_text"])"));
  // Without a key the task stops before anything is sent, too.
  grant();
  // Consent is back by now, so the missing key is the one thing left to stop the task.
  ASSERT_TRUE(call("ai_key_clear", {{"provider", "anthropic"}}).ok);
  const json keyless = answer_of(call("ai_task_run", run_args(11)));
  EXPECT_EQ(keyless["state"], "stopped");
  EXPECT_EQ(keyless["failure"], "no_credentials");
  EXPECT_EQ(request_count_after_listing(), 0u);
}

TEST_F(AiTaskCommands, TheEstimateCostsTheCataloguePrices) {
  // claude-haiku-4-5: 1 and 5 dollars per million tokens, no reasoning for a
  // synopsis: 150 answer tokens per scene.
  const json estimate = answer_of(call("ai_task_estimate", {{"model", model()}, {"task", synopsis()}}));
  // One request per scene, and 3 x 150 answer tokens.
  EXPECT_EQ(estimate["requests"], 3);
  EXPECT_EQ(estimate["output_tokens"], 450);
  EXPECT_EQ(estimate["context"], 200000);
  EXPECT_EQ(estimate["fits"], true);
  EXPECT_EQ(estimate["cloud"], true);
  EXPECT_EQ(estimate["consent_needed"], false);
  EXPECT_EQ(estimate["reason"], nullptr);
  // The input count depends on the wording of the prompt, so it is taken from the answer and only
  // has to be above zero. With 1000 input tokens the cost would be (1000 + 450 x 5) / 1e6, or
  // 0.00325 dollars.
  const auto input = estimate["input_tokens"].get<std::uint32_t>();
  EXPECT_GT(input, 0u);
  EXPECT_DOUBLE_EQ(estimate["cost_usd"].get<double>(), static_cast<double>(input + 450 * 5) / 1e6);
  const json unknown = answer_of(call("ai_task_estimate", {{"model", {{"provider", "anthropic"}, {"model", "nope"}}},
                                                           {"task", synopsis()}}));
  // A model without a known price has a null cost, which a caller can tell from a cost of zero.
  EXPECT_EQ(unknown["cost_usd"], nullptr);
  // A local model sends nothing off the machine and has at most 32768 tokens.
  const json local = answer_of(call("ai_task_estimate", {{"model", {{"provider", "ollama"}, {"model", "m"}}},
                                                         {"task", synopsis()}}));
  EXPECT_EQ(local["cloud"], false);
  EXPECT_EQ(local["consent_needed"], false);
  EXPECT_LE(local["context"].get<std::uint32_t>(), 32768u);
  EXPECT_EQ(request_count_after_listing(), 0u);
}

// The words of the edit are limited apart from the model's context: 2001 short words are far below
// the 200000 tokens this model takes. The run gives the cause in detail and the estimate gives the
// same code in reason.
TEST_F(AiTaskCommands, AnEditOfTooManyWordsIsNotSent) {
  std::string long_text;
  for (int i = 0; i < 2001; ++i) long_text += "word ";
  const std::string id = scene("long");
  // scene() has already written a body, so the hash has to be read anew for this second write.
  const json read = json::parse(call("doc_read", {{"id", id}}).json);
  ASSERT_TRUE(call("doc_write", {{"id", id}, {"body", long_text + "\n"}, {"baseHash", read["hash"]}}).ok);
  const json edit = {{"kind", "edit"}, {"id", id}};
  const json got = answer_of(call("ai_task_run", {{"model", model()}, {"task", edit}, {"job", 13}}));
  EXPECT_EQ(got["state"], "failed");
  EXPECT_EQ(got["failure"], "context_too_long");
  EXPECT_EQ(got["detail"], "edit_too_long");
  const json estimate = answer_of(call("ai_task_estimate", {{"model", model()}, {"task", edit}}));
  EXPECT_EQ(estimate["fits"], false);
  EXPECT_EQ(estimate["reason"], "edit_too_long");
  EXPECT_EQ(request_count_after_listing(), 0u);
}

// For feedback, a level left out, a null one and "low" lead to the same estimate. An unknown level
// fails the call itself instead of falling back to a default.
TEST_F(AiTaskCommands, TheReasoningLevelIsOptional) {
  const json feedback = {{"kind", "feedback"}, {"id", scenes_[0]}};
  const json missing = answer_of(call("ai_task_estimate", {{"model", model()}, {"task", feedback}}));
  const json null = answer_of(call("ai_task_estimate", {{"model", model()}, {"task", feedback}, {"think", nullptr}}));
  const json low = answer_of(call("ai_task_estimate", {{"model", model()}, {"task", feedback}, {"think", "low"}}));
  EXPECT_EQ(missing, null);
  EXPECT_EQ(missing, low);
  const Answer unknown = call("ai_task_run", {{"model", model()}, {"task", feedback}, {"think", "extreme"}, {"job", 12}});
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(request_count_after_listing(), 0u);
  (void)state_->close_open_project();
  EXPECT_EQ(call("ai_task_estimate", {{"model", model()}, {"task", feedback}}),
            (Answer{false, R"({"kind":"no_project","message":"no project is open"})"}));
}

// memory_needed turns false once a single scene has a stored memory, though the other two scenes
// have none.
TEST_F(AiTaskCommands, SceneMemoriesAreReadOnlyInsideTheProject) {
  SceneMemory memory;
  memory.id = scenes_[0];
  memory.summary = "Mara comes home.";
  const json codex = {{"model", model()}, {"task", {{"kind", "codex"}}}};
  EXPECT_EQ(answer_of(call("ai_task_estimate", codex))["memory_needed"], true);
  // A memory folder linked to a folder outside the project is not followed.
  const fs::path stored = scene_memory_path(root(), scenes_[0]);
  const fs::path outside = dir_.path() / "outside-scenes";
  // The outside file holds a valid memory under the very name the project would look for, so
  // following the link would turn memory_needed false.
  write_under(outside / stored.filename(), scene_memory_json(memory));
  // Only the folder above is created, because the link itself has to stand where the memory folder
  // would be.
  fs::create_directories(stored.parent_path().parent_path());
  fs::create_directory_symlink(outside, stored.parent_path());
  EXPECT_EQ(answer_of(call("ai_task_estimate", codex))["memory_needed"], true);
  // This removes the link and not the folder it points to. While the link stood, the next write
  // would land outside the project.
  fs::remove(stored.parent_path());
  write_under(stored, scene_memory_json(memory));
  EXPECT_EQ(answer_of(call("ai_task_estimate", codex))["memory_needed"], false);
}

// An unknown scene id fails the call, so there is no answer with a state to read.
TEST_F(AiTaskCommands, ATaskThatCannotBePreparedLeavesNoEntryBehind) {
  const Answer unknown =
      call("ai_task_run", {{"model", model()}, {"task", {{"kind", "synopsis"}, {"ids", {"nope"}}}}, {"job", 20}});
  EXPECT_FALSE(unknown.ok) << unknown;
  // Neither the project's slot nor the job's entry outlives it: the next task of the
  // project runs, and a cancel of the number waits for the next job that takes it.
  EXPECT_EQ(call("ai_task_cancel", {{"job", 20}}), (Answer{true, "null"}));
  // "cancelled" proves both points: a slot still held would give a busy error, and a leftover
  // entry for job 20 would have taken the cancel meant for this run.
  EXPECT_EQ(answer_of(call("ai_task_run", run_args(20)))["state"], "cancelled");
  EXPECT_EQ(request_count_after_listing(), 0u);
}

}  // namespace
}  // namespace vorin::test
