#pragma once
// Consent per project and provider: no text of a project leaves the machine
// for a provider until the writer has allowed that provider, for that
// project, and for which kinds of project data. Kept in ai.json under the
// project's id, so consent follows the project, not its folder.

#include <string>
#include <string_view>
#include <vector>

#include "base/json_form.hpp"
#include "base/result.hpp"
#include "core/ai/ai_provider_id.hpp"
#include "core/ai/ai_send.hpp"
#include "core/ai/ai_service.hpp"
#include "core/ai/ai_settings_file.hpp"

namespace vorin {

struct AiConsent {
  AiProviderId provider = AiProviderId::anthropic;
  bool needed = false;                  // cloud, and not in the project's list
  std::vector<AiProviderId> granted;    // every provider with consent in the project
  bool operator==(const AiConsent&) const = default;
};

constexpr auto json_form(JsonFormOf<AiConsent>) {
  return json_record("AiConsent", json_field("provider", &AiConsent::provider),
                     json_field("needed", &AiConsent::needed), json_field("granted", &AiConsent::granted));
}

// The kinds the provider may receive for the project: none without consent;
// the stored list; else (consent given before kinds were recorded) titles,
// text and codex entries, with lore entries when the project has any.
std::vector<AiSend> granted_sends(std::string_view project_id, AiProviderId provider, const AiFile& settings,
                                  bool with_lore);

// The needed kinds not granted, in kind order without repeats; empty for a
// provider that sends nothing off this machine.
std::vector<AiSend> missing_consent_sends(std::string_view project_id, AiProviderId provider,
                                          const AiFile& settings, bool with_lore,
                                          const std::vector<AiSend>& needed);

// The consent record of the project from one load of the settings.
Result<AiConsent> ai_consent(AiService& service, const std::string& project_id, AiProviderId provider);

// Records the provider (only ever adding kinds) and answers the record; a
// provider that needs no consent is not recorded.
Result<AiConsent> ai_consent_grant(AiService& service, const std::string& project_id, AiProviderId provider,
                                   const std::vector<AiSend>& sends, bool with_lore);

// Removes whatever is stored for the provider in the project.
Result<AiConsent> ai_consent_revoke(AiService& service, const std::string& project_id, AiProviderId provider);

}  // namespace vorin
