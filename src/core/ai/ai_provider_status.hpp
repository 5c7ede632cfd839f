#pragma once
// What the AI settings screen shows and changes about the providers: each
// provider's status, the overview of all seven, storing and removing a
// provider's key, the credential a request carries, and the context size
// estimates assume for a model.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_form.hpp"
#include "base/result.hpp"
#include "core/ai/ai_endpoint.hpp"
#include "core/ai/ai_error.hpp"
#include "core/ai/ai_model_ref.hpp"
#include "core/ai/ai_openrouter_route.hpp"
#include "core/ai/ai_provider_id.hpp"
#include "core/ai/ai_service.hpp"
#include "core/ai/ai_settings_file.hpp"

namespace vorin {

struct AiProviderStatus {
  AiProviderId id = AiProviderId::anthropic;
  bool cloud = true;
  bool connected = false;
  std::optional<std::string> account;
  std::optional<bool> plan_usage;
  bool available = true;
  std::optional<std::string> endpoint;
  std::optional<std::string> name;
  std::optional<AiEndpointFormat> format;
  std::optional<bool> key_saved;
  std::optional<std::string> request_url;
  bool operator==(const AiProviderStatus&) const = default;
};

constexpr auto json_form(JsonFormOf<AiProviderStatus>) {
  return json_record("AiProviderStatus", json_field("id", &AiProviderStatus::id),
                     json_field("cloud", &AiProviderStatus::cloud),
                     json_field("connected", &AiProviderStatus::connected),
                     json_field("account", &AiProviderStatus::account),
                     json_field("plan_usage", &AiProviderStatus::plan_usage),
                     json_field("available", &AiProviderStatus::available),
                     json_field("endpoint", &AiProviderStatus::endpoint),
                     json_field("name", &AiProviderStatus::name).omit_when_absent(),
                     json_field("format", &AiProviderStatus::format).omit_when_absent(),
                     json_field("key_saved", &AiProviderStatus::key_saved).omit_when_absent(),
                     json_field("request_url", &AiProviderStatus::request_url).omit_when_absent());
}

// What signing out answers: the provider's status after it and, for the
// ChatGPT account, whether the sign-in service confirmed the revocation.
struct AiSignedOut {
  AiProviderStatus status;
  std::optional<bool> revoked;  // none for every provider but chatgpt
  bool operator==(const AiSignedOut&) const = default;
};

constexpr auto json_form(JsonFormOf<AiSignedOut>) {
  return json_record("AiSignedOut", json_field("status", &AiSignedOut::status),
                     json_field("revoked", &AiSignedOut::revoked));
}

struct AiOverview {
  std::vector<AiProviderStatus> providers;  // all seven, in provider order
  std::optional<AiModelRef> model;
  bool keep_fresh = false;
  std::vector<AiCustomModel> custom;
  AiOpenrouterRoute openrouter;
  bool operator==(const AiOverview&) const = default;
};

constexpr auto json_form(JsonFormOf<AiOverview>) {
  return json_record("AiOverview", json_field("providers", &AiOverview::providers),
                     json_field("model", &AiOverview::model), json_field("keep_fresh", &AiOverview::keep_fresh),
                     json_field("custom", &AiOverview::custom), json_field("openrouter", &AiOverview::openrouter));
}

inline constexpr AiProviderId kAllProviders[] = {AiProviderId::anthropic, AiProviderId::openai,
                                                 AiProviderId::gemini,    AiProviderId::openrouter,
                                                 AiProviderId::chatgpt,   AiProviderId::ollama,
                                                 AiProviderId::custom};

// Whether a key is stored for the provider's account. A failing read is
// logged ("keychain read failed for {provider}: {kind word}") and is false.
bool provider_key_saved(AiService& service, AiProviderId provider, const AiFile& settings);

// The provider's status from one loaded copy of the settings.
AiProviderStatus provider_status_of(AiService& service, AiProviderId provider, const AiFile& settings);
// The same after loading the settings.
Result<AiProviderStatus> provider_status(AiService& service, AiProviderId provider);

// Every provider's status, the chosen model and the stored preferences, from
// one load of the settings.
Result<AiOverview> ai_overview(AiService& service);

// Stores a provider's key (trimmed and checked) and answers its status.
Result<AiProviderStatus> ai_key_set(AiService& service, AiProviderId provider, const std::string& key);

// Removes a provider's key (a missing one is fine) and answers its status.
Result<AiProviderStatus> ai_key_clear(AiService& service, AiProviderId provider);

// The credential a request to the provider carries: its key; "" for
// `ollama` and for a custom endpoint without one. No key or a store failure
// is no_credentials; `chatgpt` while its sign-in is switched off and a custom
// endpoint of an unknown format are not_available_yet.
AiResult<std::string> provider_credential(AiService& service, AiProviderId provider,
                                                     const AiFile& settings);

// The context size estimates assume: the live list's, then the catalogue's,
// then the writer's own model entry's, then 32000 (8192 for a custom model on
// a loopback endpoint).
std::uint32_t model_context_size(AiService& service, const AiModelRef& model, const AiFile& settings);

}  // namespace vorin
