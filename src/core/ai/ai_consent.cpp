/*
 * Decides what a provider may be sent for a project and changes the stored permission. Two maps in
 * the settings work together: one lists the providers allowed for a project, the other the kinds
 * of data allowed for each provider. The first rules: kinds stored for a provider that is not
 * listed count for nothing. Granting and revoking edit the settings inside the change callback and
 * build their answer there, from the settings as just edited.
 */
#include "core/ai/ai_consent.hpp"

#include <algorithm>

#include "core/ai/ai_value_checks.hpp"

namespace vorin {

namespace {

template <class T>
void sort_unique(std::vector<T>& values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

// The pointer leads into the settings, so it must not outlive them or a change to that entry. Null
// means the project has no entry.
const std::vector<AiProviderId>* project_consents(const AiFile& settings, std::string_view project_id) {
  const auto found = settings.consents.find(std::string(project_id));
  return found == settings.consents.end() ? nullptr : &found->second;
}

AiConsent consent_of(const AiFile& settings, const std::string& project_id, AiProviderId provider) {
  AiConsent consent;
  consent.provider = provider;
  if (const auto* granted = project_consents(settings, project_id)) consent.granted = *granted;
  const bool listed = std::find(consent.granted.begin(), consent.granted.end(), provider) != consent.granted.end();
  // A provider that is not cloud never needs consent, even though it is missing from the list.
  consent.needed = provider_is_cloud(provider, settings) && !listed;
  return consent;
}

}  // namespace

std::vector<AiSend> granted_sends(std::string_view project_id, AiProviderId provider, const AiFile& settings,
                                  bool with_lore) {
  const auto* granted = project_consents(settings, project_id);
  if (granted == nullptr || std::find(granted->begin(), granted->end(), provider) == granted->end()) return {};
  // A stored list is returned as it is, even when empty; with_lore matters just for the defaults
  // below.
  if (const auto project = settings.consent_sends.find(std::string(project_id));
      project != settings.consent_sends.end()) {
    if (const auto kinds = project->second.by_provider.find(provider); kinds != project->second.by_provider.end()) {
      return kinds->second;
    }
  }
  std::vector<AiSend> defaults{AiSend::scene_titles, AiSend::scene_text, AiSend::codex_entries};
  if (with_lore) defaults.push_back(AiSend::lore_entries);
  return defaults;
}

std::vector<AiSend> missing_consent_sends(std::string_view project_id, AiProviderId provider,
                                          const AiFile& settings, bool with_lore,
                                          const std::vector<AiSend>& needed) {
  // Must come before the lookup: a local provider usually has no stored consent, and every needed
  // kind would otherwise be reported missing.
  if (!provider_is_cloud(provider, settings)) return {};
  const auto granted = granted_sends(project_id, provider, settings, with_lore);
  std::vector<AiSend> missing;
  for (const AiSend kind : needed) {
    if (std::find(granted.begin(), granted.end(), kind) == granted.end()) missing.push_back(kind);
  }
  sort_unique(missing);
  return missing;
}

Result<AiConsent> ai_consent(AiService& service, const std::string& project_id, AiProviderId provider) {
  const AiFile settings = TRY(read_ai_settings(service));
  return consent_of(settings, project_id, provider);
}

Result<AiConsent> ai_consent_grant(AiService& service, const std::string& project_id, AiProviderId provider,
                                   const std::vector<AiSend>& sends, bool with_lore) {
  AiConsent answer;
  TRY(change_ai_settings(service, [&](AiFile& settings) -> Status {
    if (provider_is_cloud(provider, settings)) {
      // Read before the provider is added to the list. For a provider without consent this gives
      // nothing, so just the kinds in sends are stored. Read after the push, a first grant of
      // scene_titles alone could also pick up the default scene text and codex entries.
      std::vector<AiSend> kinds = granted_sends(project_id, provider, settings, with_lore);
      auto& providers = settings.consents[project_id];
      providers.push_back(provider);
      sort_unique(providers);
      // Earlier kinds stay and new ones are joined to them, so a grant cannot narrow a permission.
      // For an older consent without stored kinds, this also writes the defaults down as an
      // explicit list.
      kinds.insert(kinds.end(), sends.begin(), sends.end());
      sort_unique(kinds);
      settings.consent_sends[project_id].by_provider[provider] = std::move(kinds);
    }
    answer = consent_of(settings, project_id, provider);
    return {};
  }));
  return answer;
}

Result<AiConsent> ai_consent_revoke(AiService& service, const std::string& project_id, AiProviderId provider) {
  AiConsent answer;
  TRY(change_ai_settings(service, [&](AiFile& settings) -> Status {
    drop_project_consent(settings, project_id, provider);
    answer = consent_of(settings, project_id, provider);
    return {};
  }));
  return answer;
}

}  // namespace vorin
