/*
 * Runs one memory build from the service's side: it claims the build slot, registers the job,
 * reads the settings, checks consent and only then wires the model call into memory_build. Any
 * earlier failure returns before a prompt is sent.
 */
#include "core/ai/build_ai_memory.hpp"

#include "core/ai/ai_consent.hpp"
#include "core/ai/ai_job_registration.hpp"
#include "core/ai/model_call_context.hpp"
#include "platform/time/rfc3339.hpp"

namespace vorin {

bool memory_build_needs_consent(std::string_view project_id, AiProviderId provider, const AiFile& settings,
                                const AiProjectView& view) {
  const std::vector<AiSend> sends = memory_build_sends(view);
  // Lore is looked for only in last place, so memory_build_sends must return at least one kind and
  // put lore_entries at the end.
  const bool with_lore = sends.back() == AiSend::lore_entries;
  return !missing_consent_sends(project_id, provider, settings, with_lore, sends).empty();
}

Result<AiMemoryBuilt> build_ai_memory(AiService& service, const MemoryBuildProject& project, const AiModelRef& model,
                                      AiMemoryScope scope, std::uint32_t job, const MemoryProgressSink& progress) {
  const AiProjectView& view = *project.view;
  // The guard is declared before the registration, so on every way out the job is unregistered
  // first and the slot released after.
  const MemoryJobGuard busy = TRY(begin_memory_job(service, project.root));
  const AiJobRegistration registered(service.memory_jobs, job);
  const AiFile settings = TRY(read_ai_settings(service));

  if (memory_build_needs_consent(project.id, model.provider, settings, view)) {
    return memory_stopped_for_consent(*project.fs, project.root, view);
  }

  const AiCallContext context = model_call_context(service, model, settings);
  const std::atomic<bool>& cancel = registered.cancel();
  // Holds references to locals of this function, so the call must not be kept beyond memory_build.
  const MemoryCall call = [&context, &cancel](const AiPrompt& prompt) {
    return call_with_retries(context, prompt, cancel);
  };
  MemoryBuildJob build_job;
  build_job.cancel = &cancel;
  build_job.id = job;
  build_job.built_now = [] { return format_rfc3339(now_local(), Fraction::None); };
  build_job.live_ids = project.live_ids;
  return memory_build(*project.fs, project.root, view, model, call, build_job, scope, progress);
}

}  // namespace vorin
