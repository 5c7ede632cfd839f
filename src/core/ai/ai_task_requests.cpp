/*
 * Drives the planned requests through the call it is given and keeps a running record in TaskRun.
 * Each reply adds its token use, is read by read_task_reply, and ends up either as a result or as
 * an entry in the failed list. A task of one request returns its failure directly, while a longer
 * one carries on past failures that concern a single target. The final state is settled only after
 * the loop, from how it ended and what was gathered, and the results are merged last.
 */
#include "core/ai/ai_task_requests.hpp"

#include <limits>

#include "core/ai/ai_error_classes.hpp"
#include "core/ai/ai_log_warning.hpp"
#include "core/ai/ai_task_replies.hpp"

namespace vorin {

namespace {

// Compares before adding, because the unsigned sum would wrap. With a = 4294967290 and b = 10 the
// limit is 4294967285, so the answer is 4294967295 rather than 4.
std::uint32_t add_saturated(std::uint32_t a, std::uint32_t b) {
  return a > std::numeric_limits<std::uint32_t>::max() - b ? std::numeric_limits<std::uint32_t>::max() : a + b;
}

std::string capitalised(std::string_view word) {
  std::string text(word);
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

std::string state_word(AiTaskState state) { return capitalised(json_enum_text(state)); }

// What the loop gathers before the final state is settled.
struct TaskRun {
  AiTaskAnswer answer;
  std::vector<AiTaskResult> results;
  // When set, it overrides whatever the results and failures would say.
  std::optional<AiTaskState> ended;  // cancelled or stopped inside the loop
};

void add_tokens(AiTaskAnswer& answer, const AiAnswer& reply) {
  answer.input_tokens = add_saturated(answer.input_tokens, reply.input_tokens);
  answer.output_tokens = add_saturated(answer.output_tokens, reply.output_tokens);
  answer.cached_tokens = add_saturated(answer.cached_tokens, reply.cached_tokens);
}

// Without an early end, no failures means done, failures beside at least one result mean partial,
// and failures alone mean failed.
AiTaskState final_state(const TaskRun& run) {
  if (run.ended) return *run.ended;
  if (run.answer.failed.empty()) return AiTaskState::done;
  return run.results.empty() ? AiTaskState::failed : AiTaskState::partial;
}

}  // namespace

AiTaskAnswer failed_task_answer(AiFailure failure, std::optional<std::string> detail) {
  AiTaskAnswer answer;
  answer.state = ai_failure_stops(failure) ? AiTaskState::stopped : AiTaskState::failed;
  answer.failure = failure;
  answer.detail = std::move(detail);
  return answer;
}

std::string task_kind_word(AiTaskKind kind) { return capitalised(json_enum_text(kind)); }

// Underscores are dropped and make the next letter a capital: "no_credentials" starts with a
// capital N, skips the underscore, and goes on with a capital C.
std::string failure_log_word(AiFailure failure) {
  std::string word;
  bool next_capital = true;
  for (const char c : json_enum_text(failure)) {
    if (c == '_') {
      next_capital = true;
      continue;
    }
    word += next_capital && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    next_capital = false;
  }
  return word;
}

AiTaskAnswer send_task_requests(const AiProjectView& view, const AiTaskPlan& plan, const AiTaskCall& call,
                                const std::atomic<bool>& cancel, std::uint32_t job,
                                const AiTaskProgressSink& progress) {
  const auto total = static_cast<std::uint32_t>(plan.requests.size());
  const auto report = [&](std::uint32_t done, std::optional<std::string> id) {
    // Progress is reported only for plans of two or more requests, and the sink may be left empty.
    if (total > 1 && progress) progress(AiTaskProgress{job, done, total, std::move(id)});
  };
  TaskRun run;
  std::uint32_t done = 0;
  for (const AiPlannedRequest& request : plan.requests) {
    if (cancel.load()) {
      run.ended = AiTaskState::cancelled;
      break;
    }
    // The count covers requests already finished, not the one about to be sent: the third of five
    // is announced with done at 2.
    report(done, request.target);
    auto reply = call(request.prompt);
    if (!reply.ok()) {
      const AiError& error = reply.error();
      // Tested before the single-request case, so a cancelled lone request ends as cancelled and
      // not as failed.
      if (error.failure == AiFailure::cancelled) {
        run.ended = AiTaskState::cancelled;
        break;
      }
      if (total <= 1) {
        log_warning("task " + task_kind_word(plan.kind) + " failed: " + failure_log_word(error.failure));
        return failed_task_answer(error.failure, error.detail);
      }
      // Such a failure would meet the remaining requests too, so the loop ends here; the results
      // gathered so far stay in the run and are still merged.
      if (ai_failure_stops(error.failure)) {
        run.ended = AiTaskState::stopped;
        run.answer.failure = error.failure;
        run.answer.detail = error.detail;
        break;
      }
      run.answer.failed.push_back(AiMemoryFailed{request.target, error.failure});
      // A failed request counts as done as well, so progress reaches the total even when some
      // requests fail.
      ++done;
      continue;
    }
    // Counted before the reply is read, so in a task of several requests an unreadable reply still
    // adds its tokens.
    add_tokens(run.answer, reply.value());
    auto read = read_task_reply(view, plan, request, reply.value().text);
    if (!read) {
      if (total <= 1) return failed_task_answer(AiFailure::bad_response);
      run.answer.failed.push_back(AiMemoryFailed{request.target, AiFailure::bad_response});
      ++done;
      continue;
    }
    run.answer.unreadable = add_saturated(run.answer.unreadable, read->dropped);
    run.results.push_back(std::move(read->result));
    ++done;
  }
  // The closing report carries no id. After a cancel or a stop its count stays below the total.
  report(done, std::nullopt);

  AiTaskAnswer& answer = run.answer;
  answer.state = final_state(run);
  // The failed state is reached only with at least one entry in the list, so front() is valid; the
  // first failure stands for the whole task.
  if (answer.state == AiTaskState::failed) answer.failure = answer.failed.front().failure;
  answer.result = merge_task_results(run.results);
  // Only a done task can turn into empty. A partial one keeps its state even if its results hold
  // no items, so the failures stay visible.
  if (answer.state == AiTaskState::done && answer.result && task_result_empty(*answer.result)) {
    answer.state = AiTaskState::empty;
  }
  log_warning("task " + task_kind_word(plan.kind) + ": " + state_word(answer.state) + ", " +
              std::to_string(answer.failed.size()) + " failed, " + std::to_string(answer.unreadable) +
              " unreadable");
  return answer;
}

}  // namespace vorin
