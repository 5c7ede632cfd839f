// The request loop of a writing task with a scripted model call: how the
// task ends for each way a request can go, what is kept, and the progress
// reported between requests.

#include "core/ai/ai_task_requests.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <tuple>

#include "ai_view_fixture.hpp"

namespace vorin {
namespace {

using test::flat_view;
using test::view_scene;
using F = AiFailure;
using S = AiTaskState;

// Each call takes the next scripted reply; a reply may set the cancel flag as it is given.
struct ScriptedCall {
  // One scripted call: the reply it gives, and whether the cancel flag goes up as it is given. The
  // loop then meets the flag only once it already holds that reply.
  struct Step {
    AiResult<AiAnswer> reply;
    bool cancel_after = false;
  };
  // Taken from the front, one for each call. A test must script at least as many steps as the loop
  // sends requests, since taking from an empty deque is undefined.
  std::deque<Step> steps;
  std::vector<std::string> sent;  // the task text of each call
  std::atomic<bool> cancel{false};

  // The returned function captures this object by pointer, so the object must stay alive and in
  // place for as long as the function may be called.
  AiTaskCall call() {
    return [this](const AiPrompt& prompt) -> AiResult<AiAnswer> {
      sent.push_back(prompt.task);
      // Moved out before the pop, which destroys the element at the front.
      Step step = std::move(steps.front());
      steps.pop_front();
      if (step.cancel_after) cancel = true;
      return step.reply;
    };
  }
};

// The default counts let the totals show how many replies were added up: two default replies give
// 20, 10 and 2.
AiResult<AiAnswer> reply(std::string text, std::uint32_t in = 10, std::uint32_t out = 5, std::uint32_t cached = 1) {
  return AiAnswer{std::move(text), in, out, cached};
}
// An empty detail goes through the one-argument ai_error, for the cases that expect no detail in
// the task's answer.
AiResult<AiAnswer> failure(F code, std::string detail = "") {
  if (detail.empty()) return ai_error(code);
  return ai_error(code, std::move(detail));
}

AiProjectView three_scenes() {
  AiProjectView view = flat_view({view_scene("s1", "One", "The boats came in."), view_scene("s2", "Two", "Fog."),
                                  view_scene("s3", "Three", "The sea was calm.")});
  // Only s1 has a synopsis already, so its item is expected to carry "Boats." as the current text
  // while the item of s3 carries none.
  view.scenes[0].synopsis = "Boats.";
  return view;
}

// One request for each target, in the given order. The hash "h-" plus the target matches what
// item() expects, so a result that mixes up two requests' hashes fails the comparison.
AiTaskPlan plan_of(AiTaskKind kind, std::vector<std::string> targets) {
  AiTaskPlan plan;
  plan.kind = kind;
  for (auto& target : targets) {
    AiPlannedRequest request;
    request.prompt.task = "about " + target;
    request.base_hash = "h-" + target;
    request.end = 4;
    // Moved last, because the task text and the hash above still read the target.
    request.target = std::move(target);
    plan.requests.push_back(std::move(request));
  }
  return plan;
}

using Step = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::optional<std::string>>;

struct TaskRun {
  AiTaskAnswer answer;
  std::vector<Step> progress;  // job, done, total, id
  std::vector<std::string> sent;
};

// Plays the steps against the plan as job 7, the number expected in each progress entry. The
// script is a local that outlives the loop, which keeps the call and the cancel flag valid.
TaskRun run(const AiTaskPlan& plan, std::deque<ScriptedCall::Step> steps, const AiProjectView& view = three_scenes()) {
  ScriptedCall scripted;
  scripted.steps = std::move(steps);
  TaskRun result;
  result.answer = send_task_requests(view, plan, scripted.call(), scripted.cancel, 7,
                                     [&](const AiTaskProgress& p) { result.progress.emplace_back(p.job, p.done, p.total, p.id); });
  result.sent = scripted.sent;
  return result;
}

// The id is copied, not moved, because the hash at the end of the braces still reads it.
AiSynopsisItem item(std::string id, std::string text, std::optional<std::string> current = std::nullopt) {
  return AiSynopsisItem{id, std::move(text), std::move(current), "h-" + id};
}

// A timeout belongs to one request, so the loop goes on to s3. Progress is reported before each
// request and once at the end without an id. The timed-out request counts as done there, hence 2
// of 3 when s3 starts.
TEST(TaskRequests, ThreeSynopsesWhoseSecondTimesOutEndPartial) {
  const TaskRun r = run(plan_of(AiTaskKind::synopsis, {"s1", "s2", "s3"}),
                    {{reply("A return.")}, {failure(F::timeout, "no answer in time")}, {reply("Calm.")}});
  EXPECT_EQ(r.answer.state, S::partial);
  EXPECT_EQ(r.answer.failed, (std::vector<AiMemoryFailed>{{"s2", F::timeout}}));
  // The timeout is listed under its target only; a partial answer has no failure of its own.
  EXPECT_EQ(r.answer.failure, std::nullopt);
  EXPECT_EQ(r.answer.result,
            AiTaskResult(AiSynopsisResult{{item("s1", "A return.", "Boats."), item("s3", "Calm.")}}));
  EXPECT_EQ(r.answer.input_tokens, 20u);
  EXPECT_EQ(r.answer.output_tokens, 10u);
  EXPECT_EQ(r.answer.cached_tokens, 2u);
  EXPECT_EQ(r.progress, (std::vector<Step>{{7, 0, 3, "s1"}, {7, 1, 3, "s2"}, {7, 2, 3, "s3"}, {7, 3, 3, std::nullopt}}));
}

// A refused key ends the loop, so only two steps are scripted for three requests. The failure
// stands in the answer itself, and s2 is neither listed as failed nor counted as done: the last
// progress says 1 of 3.
TEST(TaskRequests, AccountTroubleStopsATaskOfSeveralRequestsKeepingWhatCameBefore) {
  const TaskRun r = run(plan_of(AiTaskKind::synopsis, {"s1", "s2", "s3"}),
                    {{reply("A return.")}, {failure(F::auth_failed, "HTTP 401 invalid_api_key")}});
  EXPECT_EQ(r.answer.state, S::stopped);
  EXPECT_EQ(r.answer.failure, F::auth_failed);
  EXPECT_EQ(r.answer.detail, "HTTP 401 invalid_api_key");
  EXPECT_TRUE(r.answer.failed.empty());
  EXPECT_EQ(r.answer.result, AiTaskResult(AiSynopsisResult{{item("s1", "A return.", "Boats.")}}));
  EXPECT_EQ(r.sent.size(), 2u);
  EXPECT_EQ(r.progress.back(), (Step{7, 1, 3, std::nullopt}));
}

// The first run scripts one step for two requests, so a loop that overlooked the flag would take
// from an empty deque.
TEST(TaskRequests, ACancelEndsTheLoopAtItsNextCheck) {
  // Seen before the next request: the first answer is kept, nothing more is sent.
  const TaskRun between = run(plan_of(AiTaskKind::synopsis, {"s1", "s2"}), {{reply("A return."), true}});
  EXPECT_EQ(between.answer.state, S::cancelled);
  EXPECT_EQ(between.answer.failure, std::nullopt);
  EXPECT_EQ(between.answer.result, AiTaskResult(AiSynopsisResult{{item("s1", "A return.", "Boats.")}}));
  EXPECT_EQ(between.sent.size(), 1u);
  // Seen inside the call: its detail is dropped.
  const TaskRun inside = run(plan_of(AiTaskKind::synopsis, {"s1"}), {{failure(F::cancelled, "stopped")}});
  EXPECT_EQ(inside.answer, (AiTaskAnswer{S::cancelled}));
  EXPECT_TRUE(inside.progress.empty());  // one request reports no progress
}

TEST(TaskRequests, OneRequestEndsByTheClassOfItsFailure) {
  struct Case {
    const char* what;
    AiResult<AiAnswer> reply;
    AiTaskKind kind;
    // Compared whole, so each field a case leaves out must have its default value. That is how the
    // unreadable replies, given with 10, 5 and 1 tokens, are shown to add nothing to the totals.
    AiTaskAnswer answer;
  };
  const std::vector<Case> cases = {
      {"request trouble fails", failure(F::rate_limited, "HTTP 429"), AiTaskKind::ask,
       AiTaskAnswer{S::failed, std::nullopt, {}, F::rate_limited, "HTTP 429"}},
      {"account trouble stops", failure(F::no_credentials), AiTaskKind::ask,
       AiTaskAnswer{S::stopped, std::nullopt, {}, F::no_credentials}},
      {"a blank answer is unreadable, its tokens not counted", reply(" \n "), AiTaskKind::ask,
       AiTaskAnswer{S::failed, std::nullopt, {}, F::bad_response}},
      {"feedback without a list is unreadable", reply("no notes"), AiTaskKind::feedback,
       AiTaskAnswer{S::failed, std::nullopt, {}, F::bad_response}},
      {"an empty list answers empty", reply("[]", 3, 2, 0), AiTaskKind::feedback,
       AiTaskAnswer{S::empty, AiTaskResult(AiNotesResult{{AiDocItems{"s1", "h-s1", {}}}}), {}, std::nullopt,
                    std::nullopt, 0, 3, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With a single request the failure and its detail go into the answer itself, and the list of
    // failed targets stays empty.
    EXPECT_EQ(run(plan_of(c.kind, {"s1"}), {{c.reply}}).answer, c.answer);
  }
}

// The blank reply to s2 becomes a bad_response in the list, but the task as a whole reports the
// code of s1, which failed first.
TEST(TaskRequests, EveryRequestFailingFailsWithTheFirstCode) {
  const TaskRun r = run(plan_of(AiTaskKind::synopsis, {"s1", "s2"}), {{failure(F::network)}, {reply(" ")}});
  EXPECT_EQ(r.answer.state, S::failed);
  EXPECT_EQ(r.answer.failure, F::network);
  EXPECT_EQ(r.answer.detail, std::nullopt);
  EXPECT_EQ(r.answer.failed, (std::vector<AiMemoryFailed>{{"s1", F::network}, {"s2", F::bad_response}}));
  EXPECT_EQ(r.answer.result, std::nullopt);
}

TEST(TaskRequests, RepliesAreReadAgainstTheView) {
  AiProjectView view = three_scenes();
  // The text holds a marked quote with its comment. "the sea" begins at 21: 18 characters of plain
  // text, then the three of the opening mark.
  view.scenes[2].text = "The sea was calm. {==the sea==}{>>@ai: Lovely line.<<}";
  // A note already placed by an earlier run is left out; dropped items are counted.
  const TaskRun feedback = run(plan_of(AiTaskKind::feedback, {"s3"}),
                           {{reply(R"([{"note":"Lovely line.","quote":"the sea"},{"note":"Slow.","quote":"calm"},{"x":1}])")}},
                           view);
  EXPECT_EQ(feedback.answer.state, S::done);
  // Two of the three items are dropped but one is counted: the object without a note. The repeated
  // note is left out without counting.
  EXPECT_EQ(feedback.answer.unreadable, 1u);
  EXPECT_EQ(feedback.answer.result,
            AiTaskResult(AiNotesResult{{AiDocItems{"s3", "h-s3", {AiNote{"calm", "Slow.", std::nullopt}}}}}));

  // Cites point at the quoted words in the stored text, not inside a comment.
  AiTaskPlan ask = plan_of(AiTaskKind::ask, {""});
  // Labels count from one into this list, so S2 in the reply means s3 here, not the scene s2.
  ask.labels = {"s1", "s3"};
  const TaskRun answer =
      run(ask, {{reply(R"(  Calm [S2: "the sea"], fine [S2: "Lovely line"], boats [S1: "boats  came"]. )")}}, view);
  // Cites are numbered in the order they appear, and the spaces around the reply are trimmed.
  // "boats  came" is found at 4 to 14 although it has two spaces and the text one. "Lovely line"
  // occurs only inside the comment, so it gets no range and is marked as not found.
  EXPECT_EQ(answer.answer.result,
            AiTaskResult(AiAnswerResult{"Calm [1], fine [2], boats [3].",
                                        {AiCite{"s3", 21, 28, "the sea", true},
                                         AiCite{"s3", std::nullopt, std::nullopt, "Lovely line", false},
                                         AiCite{"s1", 4, 14, "boats  came", true}}}));
}

// In "The boats came in." the first edit covers 4 to 14 and the second 10 to 17, so both claim
// "came". The first is kept, the second counts as unreadable, and the task is still done.
TEST(TaskRequests, AnEditOverlappingAnEarlierOneIsRefused) {
  const TaskRun r = run(plan_of(AiTaskKind::edit, {"s1"}),
                    {{reply(R"([{"old":"boats came","new":"ships came","why":"a"},{"old":"came in","new":"sailed in","why":"b"}])")}});
  EXPECT_EQ(r.answer.state, S::done);
  EXPECT_EQ(r.answer.unreadable, 1u);
  EXPECT_EQ(r.answer.result, AiTaskResult(AiEditsResult{"s1", "h-s1", {AiEdit{"boats came", "ships came", "a"}}}));
}

// Underscores vanish and each part gets a capital: endpoint_not_found becomes EndpointNotFound.
TEST(TaskRequests, LogLinesNameKindsAndFailuresInCapitals) {
  EXPECT_EQ(task_kind_word(AiTaskKind::continuity), "Continuity");
  EXPECT_EQ(failure_log_word(F::no_credentials), "NoCredentials");
  EXPECT_EQ(failure_log_word(F::timeout), "Timeout");
  EXPECT_EQ(failure_log_word(F::endpoint_not_found), "EndpointNotFound");
}

}  // namespace
}  // namespace vorin
