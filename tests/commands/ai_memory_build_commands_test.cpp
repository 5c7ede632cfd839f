// The story memory's build through the dispatcher, against a fake provider on
// 127.0.0.1: each scene's memory written as the model answered it, progress
// sent to the front end, consent asked before anything leaves, one build at a
// time, cancels before and during a build, and a cancel that reaches a build
// after an earlier one of the same number ended in a settings error.

#include <filesystem>
#include <future>

#include "commands/ai_provider_session.hpp"
#include "core/ai/scene_memory_file.hpp"
#include "support/b3sum_run.hpp"

namespace vorin::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

// A streamed answer of the messages dialect whose text is `text`.
ScriptedResponse streamed_answer(const std::string& text, std::uint32_t input = 100, std::uint32_t output = 20) {
  const json start = {{"type", "message_start"}, {"message", {{"usage", {{"input_tokens", input}, {"output_tokens", 1}}}}}};
  const json delta = {{"type", "content_block_delta"}, {"delta", {{"type", "text_delta"}, {"text", text}}}};
  const json end = {{"type", "message_delta"}, {"delta", {{"stop_reason", "end_turn"}}}, {"usage", {{"output_tokens", output}}}};
  ScriptedResponse response = ScriptedResponse::ok("data: " + start.dump() + "\n\ndata: " + delta.dump() +
                                                       "\n\ndata: " + end.dump() +
                                                       "\n\ndata: {\"type\":\"message_stop\"}\n\n",
                                                   "text/event-stream");
  response.announce_length = false;
  return response;
}

ScriptedResponse memory_answer(const std::string& summary) {
  return streamed_answer(json{{"summary", summary}, {"who", json::array()}}.dump());
}

// With the two short scenes, the length that makes the estimate's input 1,101 tokens.
const std::string kLongScene =
    "They meet at the end of the old pier, where the gulls quarrel over scraps and the tide runs out fast under the "
    "grey sky of a late autumn morning, and neither speaks first. Jon looks away at the old boats.\n";

// The catalogue's prices for it: 2 and 10 dollars per million tokens in and out.
const json kModel = {{"provider", "anthropic"}, {"model", "claude-sonnet-5-5"}};

class AiMemoryBuildCommands : public AiProviderSession {
 protected:
  AiMemoryBuildCommands() {
    scenes_ = {{"One", "Mara walks to the harbour.\n"}, {"Two", "Jon rows out.\n"}, {"Three", kLongScene}};
    for (const auto& [title, body] : scenes_) {
      const std::string id = create(title, {{"parent", root_id_}, {"kind", "doc"}, {"title", title}});
      const json read = answer_of(call("doc_read", {{"id", id}}));
      EXPECT_TRUE(call("doc_write", {{"id", id}, {"body", body}, {"baseHash", read["hash"]}}).ok);
      ids_.push_back(id);
    }
  }

  // A key for the provider and, unless told otherwise, the writer's leave to send the scenes.
  void connect(bool with_consent = true) {
    ASSERT_TRUE(call("ai_key_set", {{"provider", "anthropic"}, {"key", "sk-ant-test"}}).ok);
    list_models("anthropic", R"({"data":[{"id":"claude-sonnet-5-5"}]})");
    if (with_consent) {
      ASSERT_TRUE(call("ai_consent_grant", {{"provider", "anthropic"},
                                            {"sends", {"scene_titles", "scene_text", "codex_entries"}}})
                      .ok);
    }
  }

  json build(std::uint32_t job, const std::string& scope = "all") {
    return answer_of(call("ai_memory_build", {{"model", kModel}, {"scope", scope}, {"job", job}}));
  }

  std::vector<json> memory_progress() const {
    std::vector<json> got;
    for (const SentEvent& event : world_->sent()) {
      if (event.name == "vorin://ai-memory-progress") got.push_back(event.payload);
    }
    return got;
  }

  std::vector<std::pair<std::string, std::string>> scenes_;
  std::vector<std::string> ids_;
};

TEST_F(AiMemoryBuildCommands, WritesEachScenesMemoryAsTheModelAnsweredIt) {
  connect();
  for (const char* summary : {"Mara walks.", "Jon rows.", "They meet."}) world_->provider.enqueue(memory_answer(summary));
  const json built = build(5);
  EXPECT_EQ(built["built"], 3);
  EXPECT_EQ(built["fresh"], 0);
  EXPECT_EQ(built["failed"], json::array());
  EXPECT_EQ(built["stopped"], nullptr);
  EXPECT_EQ(built["cancelled"], false);
  EXPECT_EQ(built["input_tokens"], 300);
  EXPECT_EQ(built["output_tokens"], 60);
  EXPECT_EQ(built["status"]["built"], 3);
  EXPECT_EQ(built["status"]["model"], kModel);

  const auto requests = requests_after_listing();
  ASSERT_EQ(requests.size(), 3u);
  for (const RecordedRequest& request : requests) {
    EXPECT_EQ(request.target, "/v1/messages");
    EXPECT_EQ(request.header("x-api-key"), "sk-ant-test");
  }
  // Each memory file names the scene's text it was made from by the BLAKE3 hash of its title and text.
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    const json memory = json::parse(read_file(scene_memory_path(root(), ids_[i])));
    EXPECT_EQ(memory["id"], ids_[i]);
    EXPECT_EQ(memory["hash"], b3sum_of(scenes_[i].first + "\n" + scenes_[i].second)) << scenes_[i].first;
  }
  EXPECT_EQ(answer_of(call("ai_memory_read", {{"id", ids_[1]}}))["summary"], "Jon rows.");

  // One event before each scene with its id, and the last with none.
  const std::vector<json> progress = memory_progress();
  ASSERT_EQ(progress.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(progress[i], (json{{"job", 5}, {"done", i}, {"total", 3}, {"id", ids_[i]}}));
  }
  EXPECT_EQ(progress[3], (json{{"job", 5}, {"done", 3}, {"total", 3}, {"id", nullptr}}));

  const json status = answer_of(call("ai_memory_status"));
  EXPECT_EQ(status["built"], 3);
  EXPECT_EQ(status["missing"], 0);
  // Nothing is stale now: a stale-only build sends nothing.
  const json again = build(6, "stale");
  EXPECT_EQ(again["built"], 0);
  EXPECT_EQ(again["fresh"], 3);
  EXPECT_EQ(request_count_after_listing(), 3u);
}

TEST_F(AiMemoryBuildCommands, WithoutConsentNothingIsSent) {
  connect(false);
  const json built = build(5);
  EXPECT_EQ(built["stopped"], "consent_required");
  EXPECT_EQ(built["built"], 0);
  EXPECT_EQ(built["status"]["missing"], 3);
  EXPECT_EQ(request_count_after_listing(), 0u);
  EXPECT_FALSE(fs::exists(scene_memory_dir(root())));
}

TEST_F(AiMemoryBuildCommands, OneBuildAtATimeAndACancelStopsIt) {
  connect();
  ScriptedResponse slow = memory_answer("Mara walks.");
  slow.delay = 10s;
  world_->provider.enqueue(std::move(slow));
  auto first = call_async("ai_memory_build", {{"model", kModel}, {"scope", "all"}, {"job", 11}});
  ASSERT_TRUE(provider_reached(listed_ + 1));

  const Answer second = call("ai_memory_build", {{"model", kModel}, {"scope", "all"}, {"job", 12}});
  EXPECT_FALSE(second.ok);
  EXPECT_EQ(json::parse(second.json)["kind"], "busy");
  EXPECT_NE(second.json.find((root() / ".vorin" / "ai").string()), std::string::npos) << second;
  EXPECT_EQ(json::parse(call("ai_memory_clear").json)["kind"], "busy");

  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(call("ai_memory_cancel", {{"job", 11}}), (Answer{true, "null"}));
  ASSERT_EQ(first.wait_for(5s), std::future_status::ready);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 2s);
  const json cancelled = answer_of(first.get());
  EXPECT_EQ(cancelled["cancelled"], true);
  EXPECT_EQ(cancelled["built"], 0);
  EXPECT_EQ(request_count_after_listing(), 1u);

  // The build that ended let go of the guard: the next one runs.
  for (const char* summary : {"Mara walks.", "Jon rows.", "They meet."}) world_->provider.enqueue(memory_answer(summary));
  EXPECT_EQ(build(12)["built"], 3);
}

TEST_F(AiMemoryBuildCommands, ACancelBeforeTheBuildMakesItStartCancelled) {
  connect();
  EXPECT_EQ(call("ai_memory_cancel", {{"job", 8}}), (Answer{true, "null"}));
  const json built = build(8);
  EXPECT_EQ(built["cancelled"], true);
  EXPECT_EQ(built["built"], 0);
  EXPECT_EQ(request_count_after_listing(), 0u);
  EXPECT_EQ(answer_of(call("ai_memory_status"))["missing"], 3);
}

// A build that fails on its settings leaves no entry behind: a later cancel
// of its number still reaches the next build of that number.
TEST_F(AiMemoryBuildCommands, ABuildEndedBySettingsErrorCanBeCancelledByNumberAfter) {
  connect();
  const fs::path settings = data_folder() / "ai.json";
  fs::rename(settings, data_folder() / "ai.json.kept");
  fs::create_directory(settings);  // unreadable as a file
  const Answer failed = call("ai_memory_build", {{"model", kModel}, {"scope", "all"}, {"job", 9}});
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(json::parse(failed.json)["kind"], "io") << failed;
  fs::remove(settings);
  fs::rename(data_folder() / "ai.json.kept", settings);

  EXPECT_EQ(call("ai_memory_cancel", {{"job", 9}}), (Answer{true, "null"}));
  for (const char* summary : {"Mara walks.", "Jon rows.", "They meet."}) world_->provider.enqueue(memory_answer(summary));
  const json built = build(9);
  EXPECT_EQ(built["cancelled"], true);
  EXPECT_EQ(built["built"], 0);
  EXPECT_EQ(request_count_after_listing(), 0u);
}

// The estimate sends nothing; its cost comes from the catalogue's prices:
// (1,101 x 2 + 3 x (0 + 300) x 10) / 1,000,000.
TEST_F(AiMemoryBuildCommands, EstimateCountsWhatABuildWouldSendAndCost) {
  connect(false);
  json estimate = answer_of(call("ai_memory_estimate", {{"model", kModel}, {"scope", "stale"}}));
  EXPECT_EQ(estimate["scenes"], 3);
  EXPECT_EQ(estimate["input_tokens"], 1101);
  EXPECT_EQ(estimate["output_tokens"], 900);
  EXPECT_EQ(estimate["cost_usd"], 0.011202);
  EXPECT_EQ(estimate["consent_needed"], true);
  ASSERT_TRUE(call("ai_consent_grant", {{"provider", "anthropic"},
                                        {"sends", {"scene_titles", "scene_text", "codex_entries"}}})
                  .ok);
  EXPECT_EQ(answer_of(call("ai_memory_estimate", {{"model", kModel}, {"scope", "stale"}}))["consent_needed"], false);
  EXPECT_EQ(request_count_after_listing(), 0u);

  for (const char* summary : {"Mara walks.", "Jon rows.", "They meet."}) world_->provider.enqueue(memory_answer(summary));
  ASSERT_EQ(build(3)["built"], 3);
  estimate = answer_of(call("ai_memory_estimate", {{"model", kModel}, {"scope", "stale"}}));
  EXPECT_EQ(estimate["scenes"], 0);
  EXPECT_EQ(estimate["fresh"], 3);
  EXPECT_EQ(estimate["cost_usd"], 0.0);
  EXPECT_EQ(answer_of(call("ai_memory_estimate", {{"model", kModel}, {"scope", "all"}}))["cost_usd"], 0.011202);
}

// Memory files of scenes the project no longer knows go once they are ten
// minutes old; a younger one may be a scene another window just made.
TEST_F(AiMemoryBuildCommands, OrphanedMemoriesGoAfterTenMinutes) {
  connect();
  fs::create_directories(scene_memory_dir(root()));
  SceneMemory orphan;
  orphan.hash = "h";
  orphan.summary = "Gone.";
  for (const auto& [id, age] : {std::pair<std::string, std::chrono::seconds>{"gone1", 600s}, {"gone2", 599s}}) {
    orphan.id = id;
    write_file(scene_memory_path(root(), id), scene_memory_json(orphan));
    fs::last_write_time(scene_memory_path(root(), id), fs::file_time_type::clock::now() - age);
  }
  for (const char* summary : {"Mara walks.", "Jon rows.", "They meet."}) world_->provider.enqueue(memory_answer(summary));
  ASSERT_EQ(build(2)["built"], 3);
  EXPECT_FALSE(fs::exists(scene_memory_path(root(), "gone1")));
  EXPECT_TRUE(fs::exists(scene_memory_path(root(), "gone2")));
  EXPECT_TRUE(fs::exists(scene_memory_path(root(), ids_[0])));
}

// The scenes' memory folder linked to a folder outside the project: nothing is
// written through the link, and the build says why it stopped.
TEST_F(AiMemoryBuildCommands, AMemoryFolderLinkedOutsideIsNeverWrittenThrough) {
  connect();
  const fs::path outside = dir_.path() / "outside";
  fs::create_directories(outside);
  fs::create_directories(scene_memory_dir(root()).parent_path());
  fs::create_directory_symlink(outside, scene_memory_dir(root()));
  for (const char* summary : {"Mara walks.", "Jon rows.", "They meet."}) world_->provider.enqueue(memory_answer(summary));
  const Answer built = call("ai_memory_build", {{"model", kModel}, {"scope", "all"}, {"job", 2}});
  EXPECT_FALSE(built.ok);
  EXPECT_EQ(json::parse(built.json)["kind"], "io") << built;
  EXPECT_TRUE(fs::is_empty(outside));
  EXPECT_TRUE(fs::is_symlink(scene_memory_dir(root())));
  // The failed build let go of its guard and its job.
  EXPECT_TRUE(answer_of(call("ai_memory_clear")).is_object());
}

TEST_F(AiMemoryBuildCommands, NeedsAnOpenProject) {
  (void)state_->close_open_project();
  EXPECT_EQ(call("ai_memory_build", {{"model", kModel}, {"scope", "all"}, {"job", 1}}),
            (Answer{false, R"({"kind":"no_project","message":"no project is open"})"}));
  EXPECT_FALSE(call("ai_memory_build", {{"model", kModel}, {"scope", "all"}}).ok);  // the job is required
}

}  // namespace
}  // namespace vorin::test
