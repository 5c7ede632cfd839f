/*
 * Runs browser sign-in and sign-out for the service, choosing the path by provider. A sign-in
 * registers its job, runs the provider's flow with that job's cancel flag, and turns the outcome
 * into an answer. Failures around the flow, such as an unsupported provider or unreadable
 * settings, are returned as errors instead.
 */
#include "core/ai/ai_signin.hpp"

#include <atomic>

#include "core/ai/ai_job_registration.hpp"
#include "core/ai/chatgpt_service_seams.hpp"
#include "core/ai/openrouter_key_flow.hpp"

namespace vorin {
namespace {

AiSigninEnd openrouter_signin(AiService& service, const std::atomic<bool>& cancel) {
  OpenrouterSigninSeams seams;
  seams.browser = browser_signin_seams(service);
  seams.store_key = [&service](std::string_view key) -> Status {
    TRY(ai_key_set(service, AiProviderId::openrouter, std::string(key)));
    return {};
  };
  return openrouter_key_flow(seams, cancel);
}

Result<AiSigninEnd> chatgpt_signin(AiService& service, const std::atomic<bool>& cancel) {
  std::string host_id;
  // The installation id is loaded only when the sign-in is offered, because loading settings may
  // write ai.json.
  if (service.chatgpt_available) host_id = TRY(read_ai_settings(service)).host_id;
  const AiSigninEnd end = chatgpt_sign_in(chatgpt_signin_seams(service, std::move(host_id)), cancel);
  if (end) forget_provider_caches(service, AiProviderId::chatgpt);
  return end;
}

}  // namespace

Result<AiSigninResultOf<AiProviderStatus>> ai_signin(AiService& service, AiProviderId provider, std::uint32_t job) {
  // Must live until the function returns, since the flows below watch its cancel flag.
  const AiJobRegistration registered(service.signin_jobs, job);
  TRY(check_browser_signin_provider(provider));
  AiSigninEnd end;
  if (provider == AiProviderId::openrouter) {
    end = openrouter_signin(service, registered.cancel());
  } else {
    end = TRY(chatgpt_signin(service, registered.cancel()));
  }
  if (!end) return AiSigninResultOf<AiProviderStatus>(AiSigninFailed{end.error().failure, end.error().detail});
  return AiSigninResultOf<AiProviderStatus>(AiSigninOk<AiProviderStatus>{TRY(provider_status(service, provider))});
}

Result<AiSignedOut> ai_signout(AiService& service, AiProviderId provider) {
  if (provider != AiProviderId::chatgpt) return AiSignedOut{TRY(ai_key_clear(service, provider)), std::nullopt};
  // Signing out has no job number, so nothing can set this flag.
  const std::atomic<bool> never_cancelled{false};
  const bool revoked = chatgpt_sign_out(chatgpt_token_seams(service), never_cancelled);
  // Asked after the sign-out, so the status shows the account's state without it.
  return AiSignedOut{TRY(provider_status(service, provider)), revoked};
}

}  // namespace vorin
