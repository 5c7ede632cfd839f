/*
 * Makes sure the provider has been asked where that can help, then answers from the cache or the
 * catalogue. The asking step's own result is not used: what it learned reaches the caller through
 * the shared caches of the service, which the final lookup reads.
 */
#include "core/ai/model_details.hpp"

#include <string>

#include <nlohmann/json.hpp>

#include "core/ai/ai_http_request.hpp"
#include "core/ai/ai_log_warning.hpp"
#include "core/ai/fetch_model_list.hpp"
#include "core/ai/model_limits.hpp"
#include "core/ai/provider_get_json.hpp"

namespace vorin {
namespace {

// The server's "show" reply of the model; empty details when the settings or the server fail.
AiModelDetails ollama_details(AiService& service, const std::string& model) {
  auto settings = read_ai_settings(service);
  if (!settings.ok()) return {};
  AiHttpRequest request;
  request.url = settings.value().ollama_endpoint + "/api/show";
  request.post = true;
  // The inner braces are one pair whose first part is a string, which the library turns into an
  // object, {"model": "..."}.
  request.body = nlohmann::json{{"model", model}};
  auto reply = provider_get_json(service, AiProviderId::ollama, std::move(request), model_show_body_cap);
  if (!reply.ok()) {
    log_ai_failure("model details of an Ollama model", reply.error());
    return {};
  }
  return AiModelDetails{ollama_thinking_capability(reply.value()), std::nullopt, std::nullopt};
}

}  // namespace

AiModelDetails model_details_for(AiService& service, const AiModelRef& model) {
  switch (model.provider) {
    case AiProviderId::anthropic:
    case AiProviderId::gemini:
    case AiProviderId::openrouter:
      // The order of the two conditions matters: the provider is marked as tried only when no list
      // is cached, so a cached list does not use up the one attempt.
      if (!cached_model_list(service.model_lists, model.provider) &&
          mark_list_tried(service.lists_tried, model.provider)) {
        (void)fetch_model_list(service, model.provider, false);
      }
      break;
    case AiProviderId::ollama:
      if (!cached_details_entry(service.model_details, model.provider, model.model)) {
        // Empty details are stored too, so a server that did not answer is not asked again for
        // this model at every call.
        store_model_details(service.model_details, model.provider, model.model, ollama_details(service, model.model));
      }
      break;
    case AiProviderId::openai:
    case AiProviderId::chatgpt:
    case AiProviderId::custom:
      break;
  }
  return cached_model_details(service, model);
}

AiModelDetails cached_model_details(AiService& service, const AiModelRef& model) {
  // A cached entry wins even when it is empty; the catalogue is consulted only when there is no
  // entry at all.
  if (auto cached = cached_details_entry(service.model_details, model.provider, model.model)) return *cached;
  return catalogue_details(model.provider, model.model);
}

}  // namespace vorin
