/*
 * Works out one plan with plan_task_requests and derives the figures from it: tokens, price, fit
 * and missing consent. The settings are read once, so window, provider and consent checks agree. A
 * failed settings read or plan ends in that error, while a task that is too large or lacks
 * memories still gives a full estimate with a reason.
 */
#include "core/ai/ai_task_estimate.hpp"

#include "core/ai/ai_consent.hpp"
#include "core/ai/ai_request.hpp"
#include "core/ai/ai_task_prepare.hpp"
#include "core/ai/ai_value_checks.hpp"
#include "core/ai/model_prices.hpp"
#include "core/ai/task_texts.hpp"

namespace vorin {

namespace {

// One reason is reported, so the order ranks them: an over-long edit hides a window that is too
// small, and either hides missing memories.
std::optional<AiEstimateReason> estimate_reason(const AiTaskPlan& plan, bool fits) {
  if (plan.edit_too_long) return AiEstimateReason::edit_too_long;
  if (!fits) return AiEstimateReason::too_long;
  if (plan.memory_needed) return AiEstimateReason::no_memory;
  return std::nullopt;
}

}  // namespace

Result<AiTaskEstimate> estimate_ai_task(AiService& service, const AiProjectView& view, const Path& root,
                                        const AiModelRef& model, const AiTask& task, std::optional<AiThink> think) {
  const AiFile settings = TRY(read_ai_settings(service));
  const AiTaskPlan plan = TRY(plan_task_requests(service, view, root, model, task, settings, think));

  AiTaskEstimate estimate;
  estimate.model = model;
  estimate.kind = plan.kind;
  estimate.requests = static_cast<std::uint32_t>(plan.requests.size());
  for (const AiPlannedRequest& request : plan.requests) estimate.input_tokens += estimate_prompt_tokens(request.prompt);
  const std::uint32_t budget = model_output_budget(service, model, task_think_level(plan));
  // Both parts count per request: with 500 expected, a budget of 1000 and 3 requests the figure is
  // 4500.
  estimate.output_tokens = (task_output_sizes(plan.kind).expected + budget) * estimate.requests;
  estimate.context = task_context_window(service, model, settings);
  const bool fits = task_plan_fits(plan, estimate.context);
  // An edit over the word limit does not fit even when its tokens do, whereas missing memories set
  // a reason without clearing this flag.
  estimate.fits = fits && !plan.edit_too_long;
  if (const auto prices = model_prices(service, model)) {
    estimate.cost_usd = cost_usd_of(*prices, estimate.input_tokens, estimate.output_tokens);
  }
  estimate.cloud = provider_is_cloud(model.provider, settings);
  estimate.missing_sends = missing_consent_sends(view.id, model.provider, settings, view_has_lore(view), plan.sends);
  estimate.consent_needed = !estimate.missing_sends.empty();
  estimate.sends = plan.sends;
  estimate.words = plan.words;
  estimate.entries = plan.entries;
  estimate.lore = plan.lore;
  estimate.memory_needed = plan.memory_needed;
  estimate.memory_fresh = plan.memory_fresh;
  estimate.reason = estimate_reason(plan, fits);
  return estimate;
}

}  // namespace vorin
