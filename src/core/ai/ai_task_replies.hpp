#pragma once
// Reading one reply of a writing task by the task's kind against the task's
// own project view: a proposed synopsis, notes or edits for the request's
// document, an answer with its cites checked, or codex ideas.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/ai/ai_project_view.hpp"
#include "core/ai/ai_result_records.hpp"
#include "core/ai/ai_task_plan.hpp"

namespace vorin {

struct TaskReply {
  AiTaskResult result;       // of this request alone
  std::uint32_t dropped = 0;  // items read but not kept
};

// None when the reply holds nothing readable (a blank answer included).
std::optional<TaskReply> read_task_reply(const AiProjectView& view, const AiTaskPlan& plan,
                                         const AiPlannedRequest& request, std::string_view reply);

// Whether the result holds no item at all (no synopsis, note, edit or idea);
// an answer is never empty.
bool task_result_empty(const AiTaskResult& result);

// The per-request results as one: synopses and notes gathered in request
// order, the first result of the other kinds.
std::optional<AiTaskResult> merge_task_results(const std::vector<AiTaskResult>& results);

}  // namespace vorin
