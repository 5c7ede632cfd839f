#pragma once
// What a writing task and its estimate both work out before anything is sent:
// the model's room for a task, the requests planned from the project view and
// the memories and dismissed names stored in the project, and whether the
// requests fit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/ai/ai_model_ref.hpp"
#include "core/ai/ai_project_view.hpp"
#include "core/ai/ai_service.hpp"
#include "core/ai/ai_settings_file.hpp"
#include "core/ai/ai_task_plan.hpp"
#include "core/ai/ai_task_records.hpp"
#include "core/ai/ai_think.hpp"

namespace vorin {

// The model's context window for tasks; an Ollama model gets at most 32768.
std::uint32_t task_context_window(AiService& service, const AiModelRef& model, const AiFile& settings);

// Whether the view holds a codex entry of the built-in kind lore.
bool view_has_lore(const AiProjectView& view);

// The text trimmed of white space, or none when nothing is left.
std::optional<std::string> trim_nonempty_copy(std::string_view text);

// The plan from the view and what the project folder keeps of memories and
// dismissed names (read below `root` without following a link), with the
// requested reasoning level for the kinds that reason.
Result<AiTaskPlan> plan_task_requests(AiService& service, const AiProjectView& view, const Path& root,
                                      const AiModelRef& model, const AiTask& task, const AiFile& settings,
                                      std::optional<AiThink> think);

// Every request's estimated prompt and answer allowance fit the window; a
// plan without requests fits.
bool task_plan_fits(const AiTaskPlan& plan, std::uint32_t context_window);

// The reasoning level the plan's requests carry: the first request's, else
// the kind's default.
std::uint8_t task_think_level(const AiTaskPlan& plan);

}  // namespace vorin
