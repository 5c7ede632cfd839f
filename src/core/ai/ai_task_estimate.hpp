#pragma once
// What a writing task would send and cost, worked out as a run would prepare
// it, with nothing sent, no job registered and the project's task slot left
// free.

#include <optional>

#include "base/result.hpp"
#include "core/ai/ai_model_ref.hpp"
#include "core/ai/ai_project_view.hpp"
#include "core/ai/ai_service.hpp"
#include "core/ai/ai_task_outcome.hpp"
#include "core/ai/ai_task_records.hpp"
#include "core/ai/ai_think.hpp"

namespace vorin {

Result<AiTaskEstimate> estimate_ai_task(AiService& service, const AiProjectView& view, const Path& root,
                                        const AiModelRef& model, const AiTask& task, std::optional<AiThink> think);

}  // namespace vorin
