#pragma once
// Sending a writing task's planned requests one after the other and folding
// the replies into one answer: each reply read by the task's kind, a request
// that fails noted against its scene or folder (or, for account and routing
// trouble, ending the task), a cancel ending it at the next check, and what
// came back before a stop kept.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/ai/ai_error.hpp"
#include "core/ai/ai_project_view.hpp"
#include "core/ai/ai_prompt.hpp"
#include "core/ai/ai_task_outcome.hpp"
#include "core/ai/ai_task_plan.hpp"
#include "core/ai/answer_state.hpp"
#include "core/events/progress_payloads.hpp"

namespace vorin {

// One model call with its retries; gives up with cancelled once the task's flag is set.
using AiTaskCall = std::function<AiResult<AiAnswer>(const AiPrompt& prompt)>;
// Told how far a task of several requests has come; called on the task's thread.
using AiTaskProgressSink = std::function<void(const AiTaskProgress& progress)>;

// The answer of a task that failed or stopped as a whole: stopped for such
// trouble, failed otherwise, nothing else kept.
AiTaskAnswer failed_task_answer(AiFailure failure, std::optional<std::string> detail = std::nullopt);

// The task's kind as log lines name it ("Synopsis", ...).
std::string task_kind_word(AiTaskKind kind);
// A failure as log lines name it: its words run together, each with a capital
// initial ("NoCredentials", ...).
std::string failure_log_word(AiFailure failure);

// Sends the plan's requests in order and answers how the task ended.
AiTaskAnswer send_task_requests(const AiProjectView& view, const AiTaskPlan& plan, const AiTaskCall& call,
                                const std::atomic<bool>& cancel, std::uint32_t job,
                                const AiTaskProgressSink& progress);

}  // namespace vorin
