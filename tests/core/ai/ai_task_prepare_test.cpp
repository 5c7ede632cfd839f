// Preparing a writing task: the reasoning level each kind's requests carry,
// the room a model has for a task, the fit of a plan, and the task slot and
// job entry a run holds only while it runs.

#include "core/ai/ai_task_prepare.hpp"

#include "ai_service_fixture.hpp"
#include "ai_view_fixture.hpp"
#include "core/ai/ai_request.hpp"
#include "core/ai/ai_task_run.hpp"

namespace vorin {
namespace {

using test::flat_view;
using test::view_scene;

class TaskPrepare : public test::AiServiceTest {
 protected:
  AiProjectView view = flat_view({view_scene("s1", "One", "The boats came in at dusk.")});
  AiModelRef model{AiProviderId::anthropic, "claude-haiku-4-5"};
  Path root() const { return dir_.path() / "book"; }
};

TEST_F(TaskPrepare, OnlyTheKindsThatReasonTakeTheAskedLevel) {
  struct Case {
    AiTask task;
    std::uint8_t none, low, medium, high;
  };
  const std::vector<Case> cases = {
      {AiTaskSynopsis{{"s1"}}, 0, 0, 0, 0},
      {AiTaskContinuity{{"s1"}, std::nullopt}, 1, 1, 2, 3},
      {AiTaskFeedback{"s1", std::nullopt, std::nullopt}, 1, 1, 2, 3},
      {AiTaskEdit{"s1", std::nullopt, std::nullopt}, 1, 1, 2, 3},
      {AiTaskAsk{"Who comes home?"}, 1, 1, 2, 3},
      {AiTaskCodex{}, 0, 0, 0, 0},
  };
  const AiFile loaded = settings();
  for (const Case& c : cases) {
    SCOPED_TRACE(json_enum_text(ai_task_kind(c.task)));
    const auto level = [&](std::optional<AiThink> think) {
      auto plan = plan_task_requests(*service_, view, root(), model, c.task, loaded, think);
      EXPECT_TRUE(plan.ok());
      if (!plan.ok()) return std::uint8_t{255};
      for (const AiPlannedRequest& request : plan->requests) EXPECT_EQ(request.prompt.think, task_think_level(*plan));
      return task_think_level(*plan);
    };
    EXPECT_EQ(level(std::nullopt), c.none);
    EXPECT_EQ(level(AiThink::low), c.low);
    EXPECT_EQ(level(AiThink::medium), c.medium);
    EXPECT_EQ(level(AiThink::high), c.high);
  }
}

TEST_F(TaskPrepare, AnOllamaModelHasAtMost32768TokensForATask) {
  // Both providers' live lists give the model a large window.
  for (const AiModelRef& listed : {AiModelRef{AiProviderId::ollama, "llama"}, model}) {
    store_model_list(service_->model_lists, listed.provider,
                     {AiModel{listed.model, listed.model, 131072, AiModelSource::provider}});
  }
  const AiFile loaded = settings();
  EXPECT_EQ(task_context_window(*service_, {AiProviderId::ollama, "llama"}, loaded), 32768u);
  EXPECT_EQ(task_context_window(*service_, model, loaded), 131072u);
}

TEST_F(TaskPrepare, ARequestFitsWhenItsPromptAndAnswerDo) {
  AiTaskPlan plan;
  EXPECT_TRUE(task_plan_fits(plan, 0));  // nothing to send
  AiPlannedRequest request;
  request.prompt.task = std::string(400, 'a');
  request.prompt.max_tokens = 1000;
  plan.requests.push_back(request);
  const std::uint32_t needed = estimate_prompt_tokens(request.prompt) + 1000;
  EXPECT_TRUE(task_plan_fits(plan, needed));
  EXPECT_FALSE(task_plan_fits(plan, needed - 1));
  plan.requests.back().prompt.max_tokens = UINT32_MAX;  // no wrap-around
  EXPECT_FALSE(task_plan_fits(plan, UINT32_MAX));
}

TEST_F(TaskPrepare, ARunHoldsTheProjectsSlotAndItsJobOnlyWhileItRuns) {
  const auto run = [&](std::uint32_t job) {
    return run_ai_task(*service_, view, root(), model, AiTaskSynopsis{{"s1"}}, std::nullopt, job, nullptr);
  };
  // A project with a task running is busy.
  service_->busy_projects.insert(root().string());
  auto busy = run(1);
  ASSERT_FALSE(busy.ok());
  EXPECT_EQ(busy.error().display(), AppError::busy((root() / ".vorin" / "ai").string()).display());
  service_->busy_projects.clear();

  // Without consent the task stops; the slot and the job are given back.
  auto stopped = run(2);
  ASSERT_TRUE(stopped.ok());
  EXPECT_EQ(stopped->state, AiTaskState::stopped);
  EXPECT_EQ(stopped->failure, AiFailure::consent_required);
  // An invalid task is an error, and gives them back too.
  EXPECT_FALSE(run_ai_task(*service_, view, root(), model, AiTaskAsk{" "}, std::nullopt, 3, nullptr).ok());
  EXPECT_TRUE(service_->busy_projects.empty());
  EXPECT_TRUE(service_->task_jobs.running.empty());

  // A cancel that came first ends the next run of its number at once.
  cancel_ai_job(service_->task_jobs, 4);
  auto cancelled = run(4);
  ASSERT_TRUE(cancelled.ok());
  EXPECT_EQ(*cancelled, (AiTaskAnswer{AiTaskState::cancelled}));
  EXPECT_TRUE(service_->task_jobs.running.empty());
}

}  // namespace
}  // namespace vorin
