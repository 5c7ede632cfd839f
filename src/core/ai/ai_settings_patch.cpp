/*
 * Applies one settings patch in three stages. The values that need checking are checked and
 * normalized without touching the file; then one change_ai_settings call edits the loaded settings
 * and saves them; last, caches are dropped and the overview is built. An error in the first two
 * stages returns before the caches are touched. The endpoint helpers edit the settings in memory
 * and hand back the key store account to delete.
 */
#include "core/ai/ai_settings_patch.hpp"

#include <algorithm>

#include "core/ai/ai_value_checks.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {

namespace {

// Both bounds are allowed values; a model without a context skips the range check.
constexpr std::uint32_t kMinCustomContext = 1024;
constexpr std::uint32_t kMaxCustomContext = 10000000;

// The patch's values after their checks.
struct CheckedPatch {
  // Holds just the values that are checked or rewritten; the other keys are read straight from the
  // patch.
  std::optional<std::string> ollama_endpoint;
  std::optional<AiCustomModel> add_custom;
  std::optional<AiEndpoint> set_endpoint;  // without its id
  bool remove_endpoint = false;
};

Result<CheckedPatch> check_patch(const AiSettingsPatch& patch) {
  CheckedPatch checked;
  // An explicit false counts as absent, so it may accompany set_endpoint.
  checked.remove_endpoint = patch.remove_endpoint.value_or(false);
  if (patch.ollama_endpoint) checked.ollama_endpoint = TRY(normalize_endpoint_url(*patch.ollama_endpoint));
  if (patch.add_custom) {
    AiCustomModel model = *patch.add_custom;
    // The trimmed id is what gets stored, so " m1 " and "m1" count as the same model when added.
    model.id = std::string(trim_white_space(model.id));
    if (model.id.empty()) return AppError::invalid("the custom model id is blank");
    if (model.context && (*model.context < kMinCustomContext || *model.context > kMaxCustomContext)) {
      return AppError::invalid("a custom model's context is 1,024–10,000,000 tokens");
    }
    checked.add_custom = std::move(model);
  }
  if (patch.set_endpoint && checked.remove_endpoint) {
    return AppError::invalid("set_endpoint and remove_endpoint can't go together");
  }
  if (patch.set_endpoint) {
    AiEndpoint endpoint;
    endpoint.name = TRY(check_display_name(patch.set_endpoint->name));
    endpoint.base_url = TRY(check_base_url(patch.set_endpoint->base_url));
    endpoint.format = std::string(json_enum_text(patch.set_endpoint->format));
    checked.set_endpoint = std::move(endpoint);
  }
  return checked;
}

bool same_origin(std::string_view a, std::string_view b) {
  const auto first = url_origin(a);
  const auto second = url_origin(b);
  // A URL without a readable origin matches nothing, not even itself, so the endpoint then gets a
  // new id and loses its key.
  return first && second && *first == *second;
}

// Sets or creates the endpoint; answers the account whose key must go.
std::optional<std::string> set_endpoint(AiFile& settings, const AiEndpoint& wanted, bool& changed) {
  std::optional<std::string> old_account;
  if (settings.endpoints.empty()) {
    // Consents still in the file were not given for this new server, so they must not carry over
    // to it.
    revoke_provider_consents(settings, AiProviderId::custom);
    AiEndpoint created = wanted;
    created.id = bytes_to_text(4);
    settings.endpoints.push_back(std::move(created));
    changed = true;
    return old_account;
  }
  AiEndpoint& stored = settings.endpoints.front();
  // Compared before the fields are overwritten below. A new name alone leaves consents and caches
  // as they are.
  if (stored.base_url != wanted.base_url || stored.format != wanted.format) {
    revoke_provider_consents(settings, AiProviderId::custom);
    changed = true;
  }
  if (!same_origin(stored.base_url, wanted.base_url)) {
    // The account name needs the old id, so it is built before the id is replaced. Going from /v1
    // to /v2 on one host skips this: consents are withdrawn, but id and key stay.
    old_account = "custom:" + stored.id;
    stored.id = bytes_to_text(4);
  }
  stored.name = wanted.name;
  stored.base_url = wanted.base_url;
  stored.format = wanted.format;
  return old_account;
}

// Removes the endpoint and what hangs on it; answers the account whose key must go.
std::optional<std::string> remove_endpoint(AiFile& settings) {
  std::optional<std::string> old_account;
  if (!settings.endpoints.empty()) {
    old_account = "custom:" + settings.endpoints.front().id;
    settings.endpoints.erase(settings.endpoints.begin());
  }
  // From here on the cleanup runs even when no endpoint was saved, so leftover models and consents
  // of the provider go too.
  if (settings.model && settings.model->provider == AiProviderId::custom) settings.model.reset();
  std::erase_if(settings.custom, [](const AiCustomModel& m) { return m.provider == AiProviderId::custom; });
  revoke_provider_consents(settings, AiProviderId::custom);
  return old_account;
}

}  // namespace

Result<AiOverview> ai_settings_set(AiService& service, const AiSettingsPatch& patch) {
  const CheckedPatch checked = TRY(check_patch(patch));
  bool endpoint_changed = false;
  TRY(change_ai_settings(service, [&](AiFile& settings) -> Status {
    std::optional<std::string> old_account;
    if (checked.set_endpoint) old_account = set_endpoint(settings, *checked.set_endpoint, endpoint_changed);
    // check_patch refuses setting and removing together, so this never overwrites an account that
    // set_endpoint answered.
    if (checked.remove_endpoint) {
      old_account = remove_endpoint(settings);
      endpoint_changed = true;
    }
    // The key of an endpoint never follows it to another host; a failed
    // delete leaves the file as it was.
    if (old_account) TRY(service.keys->keychain_delete(*old_account));
    // Comes after the removal, which may reset the model: a model named in the same patch wins.
    if (patch.model) settings.model = patch.model;
    if (checked.ollama_endpoint) {
      // The patch's address is already normalized here, so another spelling that normalizes to the
      // saved one keeps the consents.
      if (*checked.ollama_endpoint != settings.ollama_endpoint) {
        revoke_provider_consents(settings, AiProviderId::ollama);
      }
      settings.ollama_endpoint = *checked.ollama_endpoint;
    }
    if (patch.keep_fresh) settings.keep_fresh = *patch.keep_fresh;
    if (checked.add_custom) {
      const AiCustomModel& added = *checked.add_custom;
      // Adding a known model replaces it and moves it to the end: with A and B saved, adding A
      // again gives B, A.
      std::erase_if(settings.custom,
                    [&](const AiCustomModel& m) { return m.provider == added.provider && m.id == added.id; });
      settings.custom.push_back(added);
    }
    // Runs after the add, so a model named in both keys ends up removed.
    if (patch.remove_custom) {
      const AiModelRef& gone = *patch.remove_custom;
      std::erase_if(settings.custom,
                    [&](const AiCustomModel& m) { return m.provider == gone.provider && m.id == gone.model; });
    }
    if (patch.openrouter) settings.openrouter = patch.openrouter;
    return {};
  }));
  // The save has succeeded and the settings lock is free again by now. These two tests look at
  // whether the key was present, so sending an unchanged value drops the caches as well.
  if (patch.openrouter) forget_all_call_steps(service);
  if (patch.ollama_endpoint) forget_provider_caches(service, AiProviderId::ollama);
  if (endpoint_changed) {
    forget_provider_caches(service, AiProviderId::custom);
    log_warning(checked.remove_endpoint ? "custom endpoint removed" : "custom endpoint set");
  }
  return ai_overview(service);
}

}  // namespace vorin
