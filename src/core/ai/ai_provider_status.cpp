/*
 * Answers what state each provider is in by joining two sources: the settings file, which holds
 * endpoints, the chosen model and the account, and the keychain, which holds the keys. Status
 * calls load the settings once and pass that copy down, so one answer does not mix two versions of
 * the file. Storing or clearing a key changes the keychain first, then drops the provider's
 * caches, then builds a new status from freshly loaded settings. Credentials and context sizes are
 * looked up from settings the caller has already loaded.
 */
#include "core/ai/ai_provider_status.hpp"

#include "core/ai/model_catalogue.hpp"

#include "core/ai/ai_value_checks.hpp"
#include "core/ai/loopback_host.hpp"

namespace vorin {

namespace {

// Works by exclusion, so a provider added to the enum counts as a key provider until it is listed
// here. The custom provider is left out because its account name depends on the saved endpoint.
bool is_key_provider(AiProviderId provider) {
  return provider != AiProviderId::chatgpt && provider != AiProviderId::ollama && provider != AiProviderId::custom;
}

void fill_custom_status(AiService& service, const AiFile& settings, AiProviderStatus& status) {
  const AiEndpoint* endpoint = saved_endpoint(settings);
  // Without a saved endpoint the status keeps its defaults: not connected, yet still available,
  // with no endpoint fields.
  if (endpoint == nullptr) return;
  status.connected = true;
  status.endpoint = endpoint->base_url;
  status.name = endpoint->name;
  status.key_saved = provider_key_saved(service, AiProviderId::custom, settings);
  const auto format = parse_endpoint_format(endpoint->format);
  // An endpoint whose format does not parse still shows as connected, but unavailable and without
  // a format or request URL.
  status.available = format.has_value();
  if (format) {
    status.format = *format;
    status.request_url = custom_chat_url(endpoint_url(*format, endpoint->base_url), *format);
  }
}

}  // namespace

bool provider_key_saved(AiService& service, AiProviderId provider, const AiFile& settings) {
  const auto account = key_account_name(provider, settings);
  // No account name means there is nowhere a key could be, so the keychain is not asked.
  if (!account) return false;
  auto secret = service.keys->keychain_read(*account);
  if (!secret.ok()) {
    log_warning("keychain read failed for " + std::string(provider_name(provider)) + ": " +
                std::string(error_kind_word(secret.error())));
    return false;
  }
  return secret.value().has_value();
}

// Fields that do not apply to the provider stay unset. The default branch covers the providers
// whose connection is simply a stored key.
AiProviderStatus provider_status_of(AiService& service, AiProviderId provider, const AiFile& settings) {
  AiProviderStatus status;
  status.id = provider;
  status.cloud = provider_is_cloud(provider, settings);
  switch (provider) {
    case AiProviderId::chatgpt:
      status.available = service.chatgpt_available;
      // An account record without a sub counts as signed out, and its other details are then not
      // reported.
      if (settings.chatgpt && settings.chatgpt->sub) {
        status.connected = true;
        status.account = settings.chatgpt->account;
        status.plan_usage = settings.chatgpt->plan_usage;
      }
      break;
    case AiProviderId::ollama:
      // Connected here means only that no key is needed; no request is made to see whether the
      // server answers.
      status.connected = true;
      status.endpoint = settings.ollama_endpoint;
      break;
    case AiProviderId::custom: fill_custom_status(service, settings, status); break;
    default: status.connected = provider_key_saved(service, provider, settings); break;
  }
  return status;
}

Result<AiProviderStatus> provider_status(AiService& service, AiProviderId provider) {
  const AiFile settings = TRY(read_ai_settings(service));
  return provider_status_of(service, provider, settings);
}

Result<AiOverview> ai_overview(AiService& service) {
  const AiFile settings = TRY(read_ai_settings(service));
  AiOverview overview;
  for (const AiProviderId provider : kAllProviders) {
    overview.providers.push_back(provider_status_of(service, provider, settings));
  }
  overview.model = settings.model;
  overview.keep_fresh = settings.keep_fresh;
  overview.custom = settings.custom;
  // Settings that hold no route give a default one, since the overview's field is not optional.
  overview.openrouter = settings.openrouter.value_or(AiOpenrouterRoute{});
  return overview;
}

Result<AiProviderStatus> ai_key_set(AiService& service, AiProviderId provider, const std::string& key) {
  if (!is_key_provider(provider) && provider != AiProviderId::custom) {
    return AppError::invalid(std::string(provider_name(provider)) + " takes no key");
  }
  // The key is checked before any store is touched, so a rejected one leaves the saved key and the
  // caches as they were.
  const std::string checked = TRY(checked_provider_key(provider, key));
  if (provider == AiProviderId::custom) {
    // The account names the saved endpoint: read and write under one lock.
    std::lock_guard lock(service.settings_lock);
    const AiFile settings = TRY(load_ai_settings(*service.files, service.data_dir));
    const auto account = key_account_name(provider, settings);
    if (!account) return AppError::invalid("save the endpoint before its key");
    TRY(service.keys->keychain_write(*account, checked));
  } else {
    TRY(service.keys->keychain_write(provider_name(provider), checked));
  }
  // Reached only after a successful write; a failed one returns early and keeps the caches. The
  // custom branch has released settings_lock by now, before provider_status reads the settings
  // again.
  forget_provider_caches(service, provider);
  log_warning("key saved for " + std::string(provider_name(provider)));
  return provider_status(service, provider);
}

Result<AiProviderStatus> ai_key_clear(AiService& service, AiProviderId provider) {
  if (provider == AiProviderId::chatgpt || provider == AiProviderId::ollama) return provider_status(service, provider);
  // Declared outside the block so that the name outlives the lock, which is held only while the
  // settings are read and not during the keychain call.
  std::optional<std::string> account;
  {
    std::lock_guard lock(service.settings_lock);
    const AiFile settings = TRY(load_ai_settings(*service.files, service.data_dir));
    account = key_account_name(provider, settings);
  }
  // With no account there is nothing to delete, but the caches are still dropped and a status is
  // still returned.
  if (account) TRY(service.keys->keychain_delete(*account));
  forget_provider_caches(service, provider);
  return provider_status(service, provider);
}

AiResult<std::string> provider_credential(AiService& service, AiProviderId provider,
                                                     const AiFile& settings) {
  if (provider == AiProviderId::ollama) return std::string();
  if (provider == AiProviderId::chatgpt) {
    // The account's token refresh answers here once the sign-in is offered.
    return AiError{AiFailure::not_available_yet, std::nullopt};
  }
  if (provider == AiProviderId::custom) {
    // Both endpoint checks come before the keychain read, so an endpoint that cannot be used is
    // reported as such whether or not it has a key.
    const AiEndpoint* endpoint = saved_endpoint(settings);
    if (endpoint == nullptr) return AiError{AiFailure::no_credentials, std::nullopt};
    if (!parse_endpoint_format(endpoint->format)) return AiError{AiFailure::not_available_yet, std::nullopt};
  }
  const auto account = key_account_name(provider, settings);
  auto secret = service.keys->keychain_read(*account);
  if (!secret.ok()) {
    // The kind word tells a keychain failure apart from a key that was never saved, which gives
    // the same failure with no detail.
    return AiError{AiFailure::no_credentials, std::string(error_kind_word(secret.error()))};
  }
  if (secret.value()) return std::move(*secret.value());
  if (provider == AiProviderId::custom) return std::string();  // the endpoint is asked without a key
  return AiError{AiFailure::no_credentials, std::nullopt};
}

std::uint32_t model_context_size(AiService& service, const AiModelRef& model, const AiFile& settings) {
  if (auto live = cached_live_context(service.model_lists, model.provider, model.model)) return *live;
  const CatRow* row = catalogue_row(model.provider, model.model);
  // A catalogue row with context 0 counts as unknown, and the search goes on to the writer's own
  // models.
  if (row != nullptr && row->context != 0) return row->context;
  for (const AiCustomModel& custom : settings.custom) {
    // An own model without a context is passed over, so a later entry with the same provider and
    // id can still answer.
    if (custom.provider == model.provider && custom.id == model.model && custom.context) return *custom.context;
  }
  const AiEndpoint* endpoint = saved_endpoint(settings);
  const bool local_custom =
      model.provider == AiProviderId::custom && endpoint != nullptr && is_loopback_host(endpoint->base_url);
  return local_custom ? 8192 : 32000;
}

}  // namespace vorin
