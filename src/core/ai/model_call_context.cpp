/*
 * Fills the call target from one copy of the settings and the model's details, and hands the
 * credential over as a closure instead of a value. Each run of that closure loads the settings
 * again, so a changed key is picked up between attempts while the target keeps what it was built
 * with. The closures hold the service by reference and the context takes raw pointers from it, so
 * the service must outlive the context.
 */
#include "core/ai/model_call_context.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/ai/ai_endpoint.hpp"
#include "core/ai/ai_http.hpp"
#include "core/ai/ai_provider_status.hpp"
#include "core/ai/ai_value_checks.hpp"
#include "core/ai/model_details.hpp"

namespace vorin {

namespace {

// The settings loaded afresh before an attempt; a load that fails leaves the call without credentials.
AiResult<AiFile> settings_for_attempt(AiService& service) {
  auto settings = read_ai_settings(service);
  if (!settings.ok()) return AiError{AiFailure::no_credentials, std::string(error_kind_word(settings.error()))};
  return std::move(settings.value());
}

// A custom endpoint's key, while the settings still name the endpoint the call was set up for.
AiCredentialSource custom_credential(AiService& service, std::optional<AiCustomEndpoint> at_start) {
  // The endpoint is owned by the closure, so the comparison below does not depend on the context
  // that was set up with it.
  return [&service, at_start = std::move(at_start)]() -> AiResult<std::string> {
    auto settings = settings_for_attempt(service);
    if (!settings.ok()) return settings.error();
    // An endpoint removed since the start compares unequal to the one held, and the call ends
    // before a key is looked up. This keeps the key of a newly configured endpoint from going to
    // the old address.
    if (configured_endpoint(settings.value()) != at_start) return AiError{AiFailure::no_credentials, std::nullopt};
    return provider_credential(service, AiProviderId::custom, settings.value());
  };
}

// Asked before each attempt, so a token refreshed during a long task is the one sent.
AiCredentialSource provider_credential_source(AiService& service, AiProviderId provider) {
  return [&service, provider]() -> AiResult<std::string> {
    auto settings = settings_for_attempt(service);
    if (!settings.ok()) return settings.error();
    return provider_credential(service, provider, settings.value());
  };
}

}  // namespace

std::optional<AiCustomEndpoint> configured_endpoint(const AiFile& settings) {
  const AiEndpoint* saved = saved_endpoint(settings);
  if (saved == nullptr) return std::nullopt;
  return custom_endpoint_info(saved->id, saved->base_url, saved->format);
}

std::optional<nlohmann::json> openrouter_route_prefs(const AiModelRef& model, const AiFile& settings) {
  if (model.provider != AiProviderId::openrouter) return std::nullopt;
  const AiOpenrouterRoute route = settings.openrouter.value_or(AiOpenrouterRoute{});
  nlohmann::json prefs = nlohmann::json::object();
  if (route.is_private) prefs["zdr"] = true;
  if (route.pin && route.pin->model == model.model) {
    prefs["order"] = nlohmann::json::array({route.pin->host});
    prefs["allow_fallbacks"] = false;
  }
  // Without any preference the result is none instead of an empty object, so callers can tell the
  // two cases apart by the optional alone.
  if (prefs.empty()) return std::nullopt;
  return prefs;
}

AiCallContext model_call_context(AiService& service, const AiModelRef& model, const AiFile& settings) {
  AiCallContext context;
  AiCallTarget& target = context.target;
  target.provider = model.provider;
  // A service without an HTTP part leaves the origins at their defaults, and the transport below
  // is then null.
  if (service.http) target.origins = service.http->origins;
  // The details first: the list fetched for them also gives the context size.
  AiModelDetails known = model_details_for(service, model);
  target.reasoning_support = std::move(known.reasoning);
  target.max_output = known.max_output;
  target.context_window = model_context_size(service, model, settings);
  // A cap and not a default: a window of 131072 becomes 32768, while one of 8192 stays 8192.
  target.ollama_context = std::min<std::uint32_t>(target.context_window, 32768);
  target.ollama_endpoint = settings.ollama_endpoint;
  target.openrouter_provider = openrouter_route_prefs(model, settings);
  if (model.provider == AiProviderId::custom) {
    target.endpoint = configured_endpoint(settings);
    // The target's endpoint is copied into the closure, so later attempts are measured against the
    // endpoint this request is addressed to.
    context.credential = custom_credential(service, target.endpoint);
  } else {
    context.credential = provider_credential_source(service, model.provider);
  }
  context.transport = service.http.get();
  context.ladder_memory = service.call_steps.get();
  return context;
}

}  // namespace vorin
