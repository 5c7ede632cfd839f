// The assistant's commands: its settings, provider keys and consents, the
// codex suggestions and the text that sets up an AI client on the read-only
// server; and its edit commands: placing suggested edits and notes into a
// scene as review marks, taking its notes out of scenes, saving the text the
// writer settled on, and recording the project as a version. Each runs on the
// blocking pool; the edit commands hold the open-project slot for their whole
// body, the others take it only to read what they need of the project.

#include <filesystem>
#include <system_error>

#include "commands/app/ai_memory_build_run.hpp"
#include "commands/app/ai_service_handle.hpp"
#include "commands/app/ai_view_of_open_project.hpp"
#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "commands/framework/long_job_count.hpp"
#include "core/ai/ai_consent.hpp"
#include "core/ai/ai_edit_operations.hpp"
#include "core/ai/ai_model_records.hpp"
#include "core/ai/ai_provider_status.hpp"
#include "core/ai/ai_signin.hpp"
#include "core/ai/ai_signin_result.hpp"
#include "core/ai/ai_task_estimate.hpp"
#include "core/ai/ai_task_outcome.hpp"
#include "core/ai/ai_task_run.hpp"
#include "core/ai/ai_think.hpp"
#include "core/ai/ai_settings_patch.hpp"
#include "core/ai/codex_suggestion_operations.hpp"
#include "core/ai/fetch_model_list.hpp"
#include "core/ai/fetch_openrouter_hosts.hpp"
#include "core/ai/memory_commands.hpp"
#include "core/ai/model_prices.hpp"
#include "core/ai/test_ai_endpoint.hpp"
#include "core/ai/ai_value_checks.hpp"
#include "core/ai/build_ai_memory.hpp"
#include "core/ai/mcp_info.hpp"
#include "core/codex/codex_index_operations.hpp"
#include "core/files/disk_fs.hpp"

namespace vorin {
namespace {

// The body run on the shared AI service, built on first use.
template <class Op>
auto on_ai_service(Op op) {
  return [op](AppState& state, auto... args) -> std::invoke_result_t<Op, AiService&, decltype(args)...> {
    auto service = TRY(ai_service_handle(state));
    return op(*service, std::move(args)...);
  };
}

Result<AiConsent> run_ai_consent(AppState& state, AiProviderId provider) {
  const std::string project_id = TRY(open_project_id(state));
  auto service = TRY(ai_service_handle(state));
  return ai_consent(*service, project_id, provider);
}

Result<AiConsent> run_ai_consent_revoke(AppState& state, AiProviderId provider) {
  const std::string project_id = TRY(open_project_id(state));
  auto service = TRY(ai_service_handle(state));
  return ai_consent_revoke(*service, project_id, provider);
}

// The lore flag comes from the open project's codex entries, read with its id
// under the slot; the service is taken after the slot is released.
Result<AiConsent> run_ai_consent_grant(AppState& state, AiProviderId provider, std::vector<AiSend> sends) {
  std::string project_id;
  bool with_lore = false;
  {
    auto slot = state.lock_project_slot();
    if (slot.empty()) return AppError::no_project();
    OpenProject& project = *slot.project();
    for (const CodexEntry& entry : codex_list(project)) with_lore = with_lore || entry.kind == CodexKind::Lore;
    project_id = project_lock(project)->config.id;
  }
  auto service = TRY(ai_service_handle(state));
  return ai_consent_grant(*service, project_id, provider, sends, with_lore);
}

// The running program's path; none when it cannot be read.
std::optional<std::filesystem::path> own_executable() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return path;
}

AiMcpInfo run_ai_mcp_info(AppState& state) {
  const auto fs = make_disk_fs();
  return ai_mcp_info(*fs, own_executable(), state.current_project_root());
}

// Clearing claims the service's memory guard, so that it never runs beside a build.
Result<AiMemoryStatus> run_ai_memory_clear(AppState& state) {
  auto service = TRY(ai_service_handle(state));
  auto slot = state.lock_project_slot();
  if (slot.empty()) return AppError::no_project();
  auto guard = TRY(begin_memory_job(*service, project_root(*slot.project())));
  return clear_ai_memory(*slot.project());
}

// What a build would send and cost, from one load of the settings and the project's view;
// nothing is sent or written.
Result<AiMemoryEstimate> run_ai_memory_estimate(AppState& state, AiModelRef model, AiMemoryScope scope) {
  auto service = TRY(ai_service_handle(state));
  const AiFile settings = TRY(read_ai_settings(*service));
  MemoryModelFacts facts;
  facts.context_window = model_context_size(*service, model, settings);
  facts.prices = model_prices(*service, model);
  facts.reasoning_allowance = model_output_budget(*service, model, 0);
  facts.cloud = provider_is_cloud(model.provider, settings);
  auto slot = state.lock_project_slot();
  if (slot.empty()) return AppError::no_project();
  OpenProject& project = *slot.project();
  const std::string project_id = project_lock(project)->config.id;
  const auto fs = project_fs(project);
  const AiProjectView view = TRY(build_ai_project_view(project, *fs));
  facts.consent_needed = memory_build_needs_consent(project_id, model.provider, settings, view);
  return estimate_memory_build(*fs, project_root(project), view, model, scope, facts);
}

Result<void> run_ai_memory_cancel(AppState& state, std::uint32_t job) {
  auto service = TRY(ai_service_handle(state));
  cancel_ai_job(service->memory_jobs, job);
  return {};
}

// Models: the provider's list, the connection test and OpenRouter's hosts of a model.
Result<AiModelList> run_ai_models(AppState& state, AiProviderId provider, bool refresh) {
  auto service = TRY(ai_service_handle(state));
  return fetch_model_list(*service, provider, refresh);
}

Result<AiTestResult> run_ai_test(AppState& state, AiModelRef model) {
  auto service = TRY(ai_service_handle(state));
  return test_ai_endpoint(*service, model);
}

Result<AiOpenrouterHosts> run_ai_openrouter_hosts(AppState& state, std::string model) {
  auto service = TRY(ai_service_handle(state));
  return fetch_openrouter_hosts(*service, model);
}

// Browser sign-in and signing out; a cancel of a number no sign-in runs under
// is kept for a sign-in that starts soon after.
Result<AiSigninResultOf<AiProviderStatus>> run_ai_signin(AppState& state, AiProviderId provider, std::uint32_t job) {
  auto service = TRY(ai_service_handle(state));
  return ai_signin(*service, provider, job);
}

Result<void> run_ai_signin_cancel(AppState& state, std::uint32_t job) {
  auto service = TRY(ai_service_handle(state));
  cancel_ai_job(service->signin_jobs, job);
  return {};
}

Result<AiSignedOut> run_ai_signout(AppState& state, AiProviderId provider) {
  auto service = TRY(ai_service_handle(state));
  return ai_signout(*service, provider);
}

// The story memory's build.
Result<AiMemoryBuilt> run_ai_memory_build(AppState& state, AiModelRef model, AiMemoryScope scope, std::uint32_t job) {
  return run_memory_build(state, model, scope, job);
}

// Writing tasks: their estimate, their run and its cancel. Both take the
// project's view with the slot held only while it is built.
Result<AiTaskEstimate> run_ai_task_estimate(AppState& state, AiModelRef model, AiTask task,
                                            std::optional<AiThink> think) {
  const AiViewOfProject taken = TRY(ai_view_of_open_project(state));
  auto service = TRY(ai_service_handle(state));
  return estimate_ai_task(*service, taken.view, taken.root, model, task, think);
}

Result<AiTaskAnswer> run_ai_task_run(AppState& state, AiModelRef model, AiTask task, std::optional<AiThink> think,
                                     std::uint32_t job) {
  LongJobTicket ticket;
  const AiViewOfProject taken = TRY(ai_view_of_open_project(state));
  auto service = TRY(ai_service_handle(state));
  return run_ai_task(*service, taken.view, taken.root, model, task, think, job,
                     ai_task_progress_forwarder(state.send_event()));
}

Result<void> run_ai_task_cancel(AppState& state, std::uint32_t job) {
  auto service = TRY(ai_service_handle(state));
  cancel_ai_job(service->task_jobs, job);
  return {};
}

const CommandDef kAiCommands[] = {
    {"ai_overview", blocking_command(on_ai_service(ai_overview))},
    {"ai_settings_set", blocking_command(on_ai_service(ai_settings_set), arg<AiSettingsPatch>("patch"))},
    {"ai_key_set",
     blocking_command(on_ai_service(ai_key_set), arg<AiProviderId>("provider"), arg<std::string>("key"))},
    {"ai_key_clear", blocking_command(on_ai_service(ai_key_clear), arg<AiProviderId>("provider"))},
    {"ai_consent", blocking_command(run_ai_consent, arg<AiProviderId>("provider"))},
    {"ai_consent_grant",
     blocking_command(run_ai_consent_grant, arg<AiProviderId>("provider"), arg<std::vector<AiSend>>("sends"))},
    {"ai_consent_revoke", blocking_command(run_ai_consent_revoke, arg<AiProviderId>("provider"))},
    {"ai_mcp_info", blocking_command(run_ai_mcp_info)},
    {"ai_codex_candidates", blocking_project_command(ai_codex_candidates)},
    {"ai_memory_status", blocking_project_command(ai_memory_status_now)},
    {"ai_memory_read", blocking_project_command(ai_memory_read, arg<std::string>("id"))},
    {"ai_memory_estimate",
     blocking_command(run_ai_memory_estimate, arg<AiModelRef>("model"), arg<AiMemoryScope>("scope"))},
    {"ai_memory_clear", blocking_command(run_ai_memory_clear)},
    {"ai_memory_cancel", blocking_command(run_ai_memory_cancel, arg<std::uint32_t>("job"))},
    {"ai_codex_dismiss", blocking_project_command(ai_codex_dismiss, arg<std::vector<std::string>>("names"))},
    {"ai_place", blocking_slot_command(ai_place, arg<std::string>("doc"), arg<std::string>("baseHash"),
                                       arg<std::vector<AiPlaceItem>>("items"), arg<std::string>("title"),
                                       arg<std::optional<AiRange>>("range"))},
    {"ai_unmark", blocking_slot_command(ai_unmark, arg<std::vector<std::string>>("ids"), arg<std::string>("title"))},
    {"ai_commit", blocking_slot_command(ai_commit, arg<std::string>("title"))},
    {"ai_resolve", blocking_slot_command(ai_resolve, arg<std::string>("doc"), arg<std::string>("baseHash"),
                                         arg<std::string>("body", kArgBodyLimit), arg<bool>("accepted"),
                                         arg<std::string>("title"))},
    {"ai_models", blocking_command(run_ai_models, arg<AiProviderId>("provider"), arg<bool>("refresh"))},
    {"ai_test", blocking_command(run_ai_test, arg<AiModelRef>("model"))},
    {"ai_openrouter_hosts", blocking_command(run_ai_openrouter_hosts, arg<std::string>("model"))},
    {"ai_signin", blocking_command(run_ai_signin, arg<AiProviderId>("provider"), arg<std::uint32_t>("job"))},
    {"ai_signin_cancel", blocking_command(run_ai_signin_cancel, arg<std::uint32_t>("job"))},
    {"ai_signout", blocking_command(run_ai_signout, arg<AiProviderId>("provider"))},
    {"ai_memory_build", blocking_command(run_ai_memory_build, arg<AiModelRef>("model"), arg<AiMemoryScope>("scope"),
                                         arg<std::uint32_t>("job"))},
    {"ai_task_estimate", blocking_command(run_ai_task_estimate, arg<AiModelRef>("model"), arg<AiTask>("task"),
                                          arg<std::optional<AiThink>>("think"))},
    {"ai_task_run", blocking_command(run_ai_task_run, arg<AiModelRef>("model"), arg<AiTask>("task"),
                                     arg<std::optional<AiThink>>("think"), arg<std::uint32_t>("job"))},
    {"ai_task_cancel", blocking_command(run_ai_task_cancel, arg<std::uint32_t>("job"))},
};

}  // namespace

void add_ai_commands(CommandTable& table) { table.add(kAiCommands); }

}  // namespace vorin
