/*
 * Takes the project's slot, runs a series of checks, and passes the planned requests to
 * send_task_requests with a call that retries. The TaskClaim is held for the whole run, and its
 * destructor frees the slot whichever return is taken. The checks go from consent to credential to
 * size, and the first that fails decides the answer. No model call is made through the task's call
 * before all of them have passed.
 */
#include "core/ai/ai_task_run.hpp"

#include <string>
#include <utility>

#include "core/ai/ai_consent.hpp"
#include "core/ai/ai_log_warning.hpp"
#include "core/ai/ai_provider_status.hpp"
#include "core/ai/ai_task_prepare.hpp"
#include "core/ai/call_with_retries.hpp"
#include "core/ai/model_call_context.hpp"

namespace vorin {

namespace {

// The project's task slot and the job's entry, both given back on every way out.
class TaskClaim {
 public:
  // insert reports false when the root is already in the set, which means another task holds the
  // project. The set's mutex is released before the job is registered, so the two are not held
  // together here.
  static Result<TaskClaim> take(AiService& service, const Path& root, std::uint32_t job) {
    {
      std::lock_guard lock(service.busy_projects_mutex);
      if (!service.busy_projects.insert(root.string()).second) {
        return AppError::busy((root / ".vorin" / "ai").string());
      }
    }
    return TaskClaim(service, root.string(), job, register_ai_job(service.task_jobs, job));
  }

  // Clearing the source's pointer leaves one owner. Without it, the temporary that take() moves
  // into its Result would free the slot while the task is still running.
  TaskClaim(TaskClaim&& other) noexcept
      : service_(std::exchange(other.service_, nullptr)),
        root_(std::move(other.root_)),
        job_(other.job_),
        cancel_(std::move(other.cancel_)) {}
  TaskClaim(const TaskClaim&) = delete;
  TaskClaim& operator=(const TaskClaim&) = delete;
  TaskClaim& operator=(TaskClaim&&) = delete;

  ~TaskClaim() {
    if (service_ == nullptr) return;
    // The job's entry goes first, so by the time the project can be claimed again the old job is
    // no longer registered.
    unregister_ai_job(service_->task_jobs, job_);
    std::lock_guard lock(service_->busy_projects_mutex);
    service_->busy_projects.erase(root_);
  }

  // The reference is tied to the claim and must not be used after it is destroyed.
  const std::atomic<bool>& cancel() const { return *cancel_; }

 private:
  TaskClaim(AiService& service, std::string root, std::uint32_t job, AiCancelFlag cancel)
      : service_(&service), root_(std::move(root)), job_(job), cancel_(std::move(cancel)) {}

  AiService* service_;
  std::string root_;
  std::uint32_t job_;
  AiCancelFlag cancel_;
};

AiTaskAnswer cancelled_answer() {
  AiTaskAnswer answer;
  answer.state = AiTaskState::cancelled;
  return answer;
}

AiTaskAnswer empty_answer() {
  AiTaskAnswer answer;
  answer.state = AiTaskState::empty;
  return answer;
}

}  // namespace

Result<AiTaskAnswer> run_ai_task(AiService& service, const AiProjectView& view, const Path& root,
                                 const AiModelRef& model, const AiTask& task, std::optional<AiThink> think,
                                 std::uint32_t job, const AiTaskProgressSink& progress) {
  // Has to stay a named local: as a temporary it would release the project at the end of this
  // statement.
  const TaskClaim claim = TRY(TaskClaim::take(service, root, job));
  // Catches a flag already set by the time the job is registered, before settings are read or a
  // plan is made.
  if (claim.cancel().load()) {
    log_warning("task cancelled before it started");
    return cancelled_answer();
  }
  const AiFile settings = TRY(read_ai_settings(service));
  const AiTaskPlan plan = TRY(plan_task_requests(service, view, root, model, task, settings, think));
  log_warning("task " + task_kind_word(plan.kind) + ": " + std::to_string(plan.requests.size()) + " requests to " +
              std::string(json_enum_text(model.provider)));

  // Consent is judged on what this plan would send, which is why planning comes first.
  const auto missing = missing_consent_sends(view.id, model.provider, settings, view_has_lore(view), plan.sends);
  if (!missing.empty()) {
    log_warning("task stopped: consent required");
    return failed_task_answer(AiFailure::consent_required);
  }
  if (auto credential = provider_credential(service, model.provider, settings); !credential.ok()) {
    log_warning("task stopped: " + failure_log_word(credential.error().failure));
    return failed_task_answer(credential.error().failure, credential.error().detail);
  }
  // Placed after consent and credential, so an overlong edit in a project without consent is
  // reported as consent_required.
  if (plan.edit_too_long) return failed_task_answer(AiFailure::context_too_long, "edit_too_long");
  if (!task_plan_fits(plan, task_context_window(service, model, settings))) {
    return failed_task_answer(AiFailure::context_too_long);
  }
  // An empty plan still goes through the checks above, so missing consent or credentials are
  // reported in preference to an empty task.
  if (plan.requests.empty()) return empty_answer();

  const AiCallContext context = model_call_context(service, model, settings);
  const std::atomic<bool>& cancel = claim.cancel();
  // Captures the context and the flag by reference. Both outlive the calls because
  // send_task_requests finishes before this function returns.
  const AiTaskCall call = [&](const AiPrompt& prompt) { return call_with_retries(context, prompt, cancel); };
  return send_task_requests(view, plan, call, cancel, job, progress);
}

}  // namespace vorin
