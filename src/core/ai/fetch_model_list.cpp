/*
 * Answers a request for a provider's models from the cache or from the provider, then merges the
 * outcome with the writer's custom models. A live fetch runs from credential to request, reply and
 * parsing, and its list normally goes to the service's cache for later calls. The custom endpoint
 * takes its own path, because its settings can change while the request is under way.
 */
#include "core/ai/fetch_model_list.hpp"

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json_form.hpp"
#include "core/ai/ai_http.hpp"
#include "core/ai/ai_log_warning.hpp"
#include "core/ai/ai_provider_status.hpp"
#include "core/ai/model_call_context.hpp"
#include "core/ai/model_limits.hpp"
#include "core/ai/model_list.hpp"
#include "core/ai/model_list_request.hpp"
#include "core/ai/provider_get_json.hpp"

namespace vorin {
namespace {

// A custom endpoint without a model list answers one of these.
bool has_no_model_list(std::uint16_t status) { return status == 404 || status == 405 || status == 501; }

// The providers whose model list carries each model's details.
bool lists_model_details(AiProviderId provider) {
  return provider == AiProviderId::anthropic || provider == AiProviderId::gemini ||
         provider == AiProviderId::openrouter;
}

// Stores a custom endpoint's list only while the settings still name the
// endpoint it was fetched from.
void store_custom_list(AiService& service, const std::optional<AiCustomEndpoint>& asked, std::vector<AiModel> models) {
  // The lock spans both the settings check and the store, so a settings change made under it
  // cannot fall between them.
  std::lock_guard lock(service.settings_lock);
  auto fresh = load_ai_settings(*service.files, service.data_dir);
  // The list is dropped without an error when the settings cannot be read or now name another
  // endpoint; the caller still returns what it fetched.
  if (!fresh.ok() || configured_endpoint(fresh.value()) != asked) return;
  store_model_list(service.model_lists, AiProviderId::custom, std::move(models));
}

AiResult<std::vector<AiModel>> fetch_live_list(AiService& service, AiProviderId provider, const AiFile& settings) {
  const std::string key = TRY(provider_credential(service, provider, settings));
  const std::optional<AiCustomEndpoint> endpoint =
      provider == AiProviderId::custom ? configured_endpoint(settings) : std::nullopt;
  if (provider == AiProviderId::custom && !endpoint) return ai_error(AiFailure::not_available_yet);
  if (!service.http) return ai_error(AiFailure::network, "no transport");
  AiHttpRequest request = model_list_request(provider, service.http->origins, key, settings.ollama_endpoint, endpoint);
  const ProviderReply reply = TRY(provider_exchange(service, std::move(request), model_list_body_cap));
  std::vector<AiModel> models;
  // These statuses are tested before the body is read as JSON; the result is an empty list that
  // counts as a success, not a failure.
  if (provider == AiProviderId::custom && has_no_model_list(reply.status)) {
    store_custom_list(service, endpoint, models);
    return models;
  }
  const nlohmann::json value = TRY(reply_json(provider, reply));
  models = TRY(parse_model_list(provider, value));
  if (provider == AiProviderId::custom) {
    store_custom_list(service, endpoint, models);
    return models;
  }
  if (lists_model_details(provider)) {
    // Only reached once the list has parsed, so a reply that does not parse leaves the earlier
    // details in place.
    replace_provider_details(service.model_details, provider, model_limits_of_reply(provider, value));
  }
  store_model_list(service.model_lists, provider, models);
  return models;
}

}  // namespace

Result<AiModelList> fetch_model_list(AiService& service, AiProviderId provider, bool refresh) {
  const AiFile settings = TRY(read_ai_settings(service));
  if (!refresh) {
    if (auto cached = cached_model_list(service.model_lists, provider)) {
      return merge_model_list(provider, AiResult<std::vector<AiModel>>(std::move(*cached)), settings.custom);
    }
  }
  const AiResult<std::vector<AiModel>> live = fetch_live_list(service, provider, settings);
  // A failed fetch is logged and still passed to the merge, so the caller gets a list rather than
  // an error.
  if (!live.ok()) log_ai_failure("model list of " + std::string(json_enum_text(provider)), live.error());
  return merge_model_list(provider, live, settings.custom);
}

}  // namespace vorin
