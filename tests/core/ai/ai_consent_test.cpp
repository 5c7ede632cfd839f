// Consent per project and provider: what a grant records, what a revoke
// removes, and the kinds a request is still missing.

#include <gtest/gtest.h>

#include "core/ai/ai_consent.hpp"
#include "core/ai/ai_service_fixture.hpp"

namespace vorin::test {
namespace {

using AiConsents = AiServiceTest;
using Kinds = std::vector<AiSend>;
using Providers = std::vector<AiProviderId>;

// The tests compare whole vectors, so order matters. This is also the order in which stored kinds
// come back.
const Kinds kAllKinds{AiSend::scene_titles, AiSend::scene_text, AiSend::synopses, AiSend::codex_entries,
                      AiSend::lore_entries};

// The two gemini grants show the adding: scene_titles first, codex_entries second, and the record
// ends up with both instead of just the later one.
TEST_F(AiConsents, AGrantRecordsTheKindsAndOnlyEverAddsThem) {
  auto granted = ai_consent_grant(*service_, "p1", AiProviderId::openai, {AiSend::scene_text}, false);
  ASSERT_TRUE(granted.ok());
  // The middle value is whether consent is still needed; the list after it names the providers
  // this project has already granted.
  EXPECT_EQ(*granted, (AiConsent{AiProviderId::openai, false, {AiProviderId::openai}}));
  EXPECT_EQ(settings().consent_sends.at("p1").by_provider.at(AiProviderId::openai), Kinds{AiSend::scene_text});
  ASSERT_TRUE(ai_consent_grant(*service_, "p1", AiProviderId::gemini, {AiSend::scene_titles}, false).ok());
  ASSERT_TRUE(ai_consent_grant(*service_, "p1", AiProviderId::gemini, {AiSend::codex_entries}, false).ok());
  ASSERT_TRUE(ai_consent_grant(*service_, "p1", AiProviderId::anthropic, {}, false).ok());
  const AiFile file = settings();
  // The providers were granted as openai, gemini, anthropic but are listed with anthropic first,
  // so the list does not keep the order of the grants.
  EXPECT_EQ(file.consents.at("p1"), (Providers{AiProviderId::anthropic, AiProviderId::openai, AiProviderId::gemini}));
  EXPECT_EQ(file.consent_sends.at("p1").by_provider.at(AiProviderId::gemini),
            (Kinds{AiSend::scene_titles, AiSend::codex_entries}));
  // An empty grant is stored as an empty list. That differs from having no list at all, which
  // stands for the default kinds.
  EXPECT_EQ(file.consent_sends.at("p1").by_provider.at(AiProviderId::anthropic), Kinds{});
  // An empty grant stops every request that needs a kind.
  EXPECT_EQ(missing_consent_sends("p1", AiProviderId::anthropic, file, false, {AiSend::scene_text}),
            Kinds{AiSend::scene_text});
  // Asking about another provider lists every granted one.
  auto asked = ai_consent(*service_, "p1", AiProviderId::openrouter);
  // The grants to three other providers do not carry over: openrouter still needs its own consent.
  EXPECT_EQ(asked.value(), (AiConsent{AiProviderId::openrouter, true,
                                      {AiProviderId::anthropic, AiProviderId::openai, AiProviderId::gemini}}));
}

// This is the state of a settings file that names a provider under consents but has no entry for
// it under consent_sends.
TEST_F(AiConsents, AHandWrittenConsentWithoutKindsGrantsTheDefaults) {
  AiFile file = settings();
  file.consents["p1"] = {AiProviderId::openai};
  save(file);
  EXPECT_EQ(granted_sends("p1", AiProviderId::openai, file, false),
            (Kinds{AiSend::scene_titles, AiSend::scene_text, AiSend::codex_entries}));
  // With the last argument true, lore_entries joins the default kinds; the other three stay the
  // same.
  EXPECT_EQ(granted_sends("p1", AiProviderId::openai, file, true),
            (Kinds{AiSend::scene_titles, AiSend::scene_text, AiSend::codex_entries, AiSend::lore_entries}));
  // Only the kinds not granted are returned, each once and in the order asked: the second synopses
  // is dropped, scene_text is covered by the defaults, and lore_entries is missing because the
  // last argument is false.
  EXPECT_EQ(missing_consent_sends("p1", AiProviderId::openai, file, false,
                                  {AiSend::synopses, AiSend::scene_text, AiSend::synopses, AiSend::lore_entries}),
            (Kinds{AiSend::synopses, AiSend::lore_entries}));
  // A grant on top keeps the defaults it had.
  ASSERT_TRUE(ai_consent_grant(*service_, "p1", AiProviderId::openai, {AiSend::synopses}, false).ok());
  // The grant writes the defaults down together with the new kind. Were synopses stored alone,
  // this consent would lose three kinds it had a moment before. It lands third, in the fixed
  // order, not at the end.
  EXPECT_EQ(settings().consent_sends.at("p1").by_provider.at(AiProviderId::openai),
            (Kinds{AiSend::scene_titles, AiSend::scene_text, AiSend::synopses, AiSend::codex_entries}));
}

TEST_F(AiConsents, ALocalServerIsNeverRecordedNorAsked) {
  auto granted = ai_consent_grant(*service_, "p1", AiProviderId::ollama, kAllKinds, true);
  ASSERT_TRUE(granted.ok());
  // The grant succeeds, yet no provider is listed, because nothing had to be recorded.
  EXPECT_EQ(*granted, (AiConsent{AiProviderId::ollama, false, {}}));
  AiFile file = settings();
  EXPECT_TRUE(file.consents.empty());
  EXPECT_TRUE(missing_consent_sends("p1", AiProviderId::ollama, file, true, kAllKinds).empty());
  // The exemption hangs on the endpoint, not on the provider: once ollama points to another
  // machine, it needs consent like a cloud provider.
  file.ollama_endpoint = "http://192.168.1.9:11434";
  save(file);
  EXPECT_TRUE(ai_consent(*service_, "p1", AiProviderId::ollama).value().needed);
  // The earlier grant left no record, so nothing counts as granted now. The default kinds do not
  // step in either, since they need the provider to be listed under consents.
  EXPECT_EQ(missing_consent_sends("p1", AiProviderId::ollama, file, true, kAllKinds), kAllKinds);
  EXPECT_EQ(ai_consent(*service_, "p2", AiProviderId::openai).value(), (AiConsent{AiProviderId::openai, true, {}}));
}

// The second project is there to show that a revoke touches only the project it names.
TEST_F(AiConsents, RevokingTheOnlyProviderRemovesTheProjectFromBothMaps) {
  ASSERT_TRUE(ai_consent_grant(*service_, "p1", AiProviderId::openai, {AiSend::scene_text}, false).ok());
  ASSERT_TRUE(ai_consent_grant(*service_, "p2", AiProviderId::openai, {AiSend::scene_text}, false).ok());
  auto revoked = ai_consent_revoke(*service_, "p1", AiProviderId::openai);
  ASSERT_TRUE(revoked.ok());
  EXPECT_EQ(*revoked, (AiConsent{AiProviderId::openai, true, {}}));
  const AiFile file = settings();
  // The project's key itself must go, not just the provider inside it, so that no empty entry
  // stays behind in either map.
  EXPECT_FALSE(file.consents.contains("p1"));
  EXPECT_FALSE(file.consent_sends.contains("p1"));
  EXPECT_TRUE(file.consents.contains("p2"));
}

}  // namespace
}  // namespace vorin::test
