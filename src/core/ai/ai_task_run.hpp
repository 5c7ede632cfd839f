#pragma once
// One writing task from start to finish, on the task's own project view:
// one task per project at a time, cancellable through the service's task
// jobs, checked for consent, credentials and size before anything is sent,
// then its requests sent one after the other. Holds no project lock.

#include <cstdint>
#include <optional>

#include "base/result.hpp"
#include "core/ai/ai_model_ref.hpp"
#include "core/ai/ai_project_view.hpp"
#include "core/ai/ai_service.hpp"
#include "core/ai/ai_task_outcome.hpp"
#include "core/ai/ai_task_records.hpp"
#include "core/ai/ai_task_requests.hpp"
#include "core/ai/ai_think.hpp"

namespace vorin {

// An error only when the task cannot be prepared: another task of the project
// runs (busy on root/.vorin/ai), ai.json is unreadable, the task is invalid.
// Every provider or answer outcome, a cancel included, is an answer.
Result<AiTaskAnswer> run_ai_task(AiService& service, const AiProjectView& view, const Path& root,
                                 const AiModelRef& model, const AiTask& task, std::optional<AiThink> think,
                                 std::uint32_t job, const AiTaskProgressSink& progress);

}  // namespace vorin
