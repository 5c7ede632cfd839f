/*
 * Gathers what planning needs from the project folder and the model, passes it to
 * build_task_prompt and then applies the requested reasoning level. task_plan_fits and
 * task_think_level read the finished plan, so they belong after plan_task_requests, once the
 * prompts have their final level.
 */
#include "core/ai/ai_task_prepare.hpp"

#include <algorithm>

#include "core/ai/ai_provider_status.hpp"
#include "core/ai/ai_request.hpp"
#include "core/ai/codex_candidates.hpp"
#include "core/ai/scene_memory_maps.hpp"
#include "core/ai/task_texts.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {

namespace {

constexpr std::uint32_t kOllamaTaskContext = 32768;

// Synopsis and codex are left out, so for them a requested level is ignored and the prompt keeps
// its default.
bool reasons(AiTaskKind kind) {
  return kind == AiTaskKind::continuity || kind == AiTaskKind::feedback || kind == AiTaskKind::edit ||
         kind == AiTaskKind::ask;
}

}  // namespace

std::uint32_t task_context_window(AiService& service, const AiModelRef& model, const AiFile& settings) {
  const std::uint32_t window = model_context_size(service, model, settings);
  // Only lowers the window: 131072 becomes 32768, while 8192 stays 8192.
  if (model.provider == AiProviderId::ollama) return std::min(window, kOllamaTaskContext);
  return window;
}

bool view_has_lore(const AiProjectView& view) {
  return std::any_of(view.entries.begin(), view.entries.end(),
                     [](const AiViewEntry& entry) { return entry.kind == CodexKind::Lore; });
}

std::optional<std::string> trim_nonempty_copy(std::string_view text) {
  const std::string_view trimmed = trim_white_space(text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

Result<AiTaskPlan> plan_task_requests(AiService& service, const AiProjectView& view, const Path& root,
                                      const AiModelRef& model, const AiTask& task, const AiFile& settings,
                                      std::optional<AiThink> think) {
  // The memories and the dismissed list lie in the project folder, where a
  // writer (or anyone) may have put anything: read without following links.
  const std::shared_ptr<ProjectFs> bound = service.files->within_root(root);
  ProjectFs& fs = bound ? *bound : *service.files;
  const SceneMemoryMaps memories = scene_memory_maps(root, fs, view);
  const auto dismissed = load_dismissed_names(fs, root);
  // The inputs hold references to the memories and the dismissed names, so both must live until
  // the plan is built.
  const AiPlanInputs inputs{memories.usable, memories.all, dismissed, model.model,
                            task_context_window(service, model, settings)};
  AiTaskPlan plan = TRY(build_task_prompt(view, task, inputs));
  if (think && reasons(plan.kind)) {
    // The level is stored one above the enum's value, so a value of 0 becomes 1.
    for (AiPlannedRequest& request : plan.requests) request.prompt.think = static_cast<std::uint8_t>(*think) + 1;
  }
  return plan;
}

bool task_plan_fits(const AiTaskPlan& plan, std::uint32_t context_window) {
  return std::all_of(plan.requests.begin(), plan.requests.end(), [&](const AiPlannedRequest& request) {
    // Added in 64 bits so that large figures cannot wrap and seem to fit. An exact fill passes:
    // 30000 + 2768 fits 32768.
    const std::uint64_t needed =
        std::uint64_t{estimate_prompt_tokens(request.prompt)} + std::uint64_t{request.prompt.max_tokens};
    return needed <= context_window;
  });
}

std::uint8_t task_think_level(const AiTaskPlan& plan) {
  if (!plan.requests.empty()) return plan.requests.front().prompt.think;
  // A plan without requests, such as codex without candidates, has no prompt to ask, so an empty
  // one is made just to read the default.
  return make_prompt(plan.kind, "", std::nullopt, "").think;
}

}  // namespace vorin
