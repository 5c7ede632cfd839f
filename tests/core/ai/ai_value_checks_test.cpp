// The checks of what a writer types into the AI settings, the store account
// of each provider, the service name per profile and the key rules.

#include <gtest/gtest.h>

#include "base/utf8.hpp"
#include "core/ai/ai_value_checks.hpp"
#include "core/ai/key_store.hpp"
#include "core/ai/loopback_host.hpp"

namespace vorin::test {
namespace {

// Encodes one code point, so characters that can't be seen in source are written as numbers.
std::string utf8_of(char32_t c) {
  std::string out;
  append_utf8(out, c);
  return out;
}

// The tests compare whole errors, so a change to the wording of a message has to be made here too.
const std::string kNameMessage = "the name is 1–40 characters with no control or format characters";
const std::string kBaseUrlMessage =
    "the base URL must be http(s)://host[:port][/path] with no query, fragment or user name";
const std::string kEndpointMessage = "the endpoint must be http(s)://host[:port]";

// The limit applies after trimming: the first name is 43 characters as typed and 40 once trimmed.
TEST(AiDisplayName, IsTrimmedAndRefusedPastFortyCharactersOrWithControlAndFormatCharacters) {
  const std::string forty(40, 'n');
  EXPECT_EQ(check_display_name("  " + forty + " \t").value(), forty);
  // 20 + 1 + 19 is 40 characters but 41 bytes in UTF-8, so a check that counted bytes would refuse
  // this name.
  EXPECT_EQ(check_display_name(std::string(20, 'x') + utf8_of(U'é') + std::string(19, 'x')).ok(), true);
  std::vector<std::string> refused{"", "   ", std::string(41, 'n'), "a\x01b", "a" + utf8_of(0x7F) + "b",
                                   "a" + utf8_of(0x85) + "b"};
  // One of each range of the format characters, at both ends of the ranges.
  for (const char32_t c : {0x00AD, 0x0600, 0x0605, 0x061C, 0x06DD, 0x070F, 0x0890, 0x0891, 0x08E2, 0x180E, 0x200B,
                           0x200F, 0x202A, 0x202E, 0x2060, 0x2064, 0x2066, 0x206F, 0xFEFF, 0xFFF9, 0xFFFB, 0x110BD,
                           0x110CD, 0x13430, 0x1343F, 0x1BCA0, 0x1BCA3, 0x1D173, 0x1D17A, 0xE0001, 0xE0020,
                           0xE007F}) {
    // The character stands between letters, where trimming the ends can't remove it before the
    // check sees it.
    refused.push_back("Box" + utf8_of(c) + "one");
  }
  for (const auto& name : refused) {
    auto checked = check_display_name(name);
    // Ends the test on an accepted name, so error() below is read only from a refusal.
    ASSERT_FALSE(checked.ok()) << name;
    EXPECT_EQ(checked.error(), AppError::invalid(kNameMessage));
  }
  // Next to the ranges: allowed.
  for (const char32_t c : {0x00AC, 0x0606, 0x2065, 0x1343F + 1, 0xE0002}) {
    // 0x2065 lies in the one-character gap between the ranges that end at 0x2064 and start at
    // 0x2066, so joining those two would fail here. The cast is needed because C++20 streams of
    // char refuse a char32_t.
    EXPECT_TRUE(check_display_name("Box" + utf8_of(c)).ok()) << std::hex << static_cast<unsigned>(c);
  }
}

// Scheme and host are lowered and the scheme's own default port goes, 80 for http and 443 for
// https, while another port and the path stay.
TEST(AiBaseUrl, IsNormalisedWithoutTrailingSlashesAndRefusesUserQueryAndFragment) {
  const std::pair<const char*, const char*> kept[] = {
      {" HTTP://Example.COM:80/ ", "http://example.com"},
      {"https://h:443/v1///", "https://h/v1"},
      {"http://h:8080/a/b", "http://h:8080/a/b"},
      {"http://127.0.0.1:1234", "http://127.0.0.1:1234"},
  };
  for (const auto& [text, normalised] : kept) EXPECT_EQ(check_base_url(text).value(), normalised) << text;
  // A bare "?" with nothing after it is refused like a full query, and "h:8080" fails for want of
  // an http scheme. The last address is 2057 characters long and fails on length alone.
  for (const std::string& text : std::vector<std::string>{"", "ftp://h", "http://u@h", "http://u:p@h/", "http://h?x=1", "http://h/#f",
                                 "http://h/a?", "h:8080", "http://", "http://h/" + std::string(2048, 'a')}) {
    auto checked = check_base_url(text);
    ASSERT_FALSE(checked.ok()) << text;
    EXPECT_EQ(checked.error(), AppError::invalid(kBaseUrlMessage));
  }
}

// Stricter than the base URL: a lone trailing slash is dropped, but a real path such as /v1 is
// refused. The brackets of an IPv6 host are kept, as the port could not be told apart without
// them.
TEST(AiLocalServerAddress, KeepsSchemeHostAndAnExplicitPortOnly) {
  EXPECT_EQ(normalize_endpoint_url("  http://localhost:11434/ ").value(), "http://localhost:11434");
  EXPECT_EQ(normalize_endpoint_url("https://h:443").value(), "https://h");
  EXPECT_EQ(normalize_endpoint_url("http://h:8080").value(), "http://h:8080");
  EXPECT_EQ(normalize_endpoint_url("http://[::1]:11434").value(), "http://[::1]:11434");
  for (const char* text : {"http://h/v1", "ftp://h", "http://u@h", "http://h?x=1", "http://h#x", "h:8080", ""}) {
    auto checked = normalize_endpoint_url(text);
    ASSERT_FALSE(checked.ok()) << text;
    EXPECT_EQ(checked.error(), AppError::invalid(kEndpointMessage));
  }
}

TEST(AiLoopback, OnlyTheLoopbackNamesCount) {
  for (const char* url : {"http://127.0.0.1:11434", "http://[::1]:11434", "http://LocalHost:1"}) {
    EXPECT_TRUE(is_loopback_host(url)) << url;
  }
  for (const char* url : {"http://127.0.0.2:11434", "https://example.com", "no url", "http://192.168.1.2"}) {
    EXPECT_FALSE(is_loopback_host(url)) << url;
  }
}

TEST(AiCloud, LocalServersAreNotCloudEveryOtherProviderIs) {
  AiFile settings;
  settings.ollama_endpoint = "http://localhost:11434";
  EXPECT_FALSE(provider_is_cloud(AiProviderId::ollama, settings));
  EXPECT_TRUE(provider_is_cloud(AiProviderId::custom, settings));  // no endpoint
  EXPECT_TRUE(provider_is_cloud(AiProviderId::openai, settings));
  settings.ollama_endpoint = "http://192.168.1.2:11434";
  EXPECT_TRUE(provider_is_cloud(AiProviderId::ollama, settings));
  settings.endpoints.push_back(AiEndpoint{"a1b2c3d4", "Box", "http://127.0.0.1:8080/v1", "openai_chat", {}});
  EXPECT_FALSE(provider_is_cloud(AiProviderId::custom, settings));
  settings.endpoints[0].base_url = "https://llm.example.com";
  EXPECT_TRUE(provider_is_cloud(AiProviderId::custom, settings));
}

// The account of a custom endpoint is built from its id, not from its name or address. Until an
// endpoint is saved there is no account, and ollama and chatgpt have none here either.
TEST(AiKeyAccount, NamesTheProviderOrTheSavedEndpoint) {
  AiFile settings;
  EXPECT_EQ(key_account_name(AiProviderId::openai, settings), "openai");
  EXPECT_EQ(key_account_name(AiProviderId::custom, settings), std::nullopt);
  EXPECT_EQ(key_account_name(AiProviderId::ollama, settings), std::nullopt);
  EXPECT_EQ(key_account_name(AiProviderId::chatgpt, settings), std::nullopt);
  settings.endpoints.push_back(AiEndpoint{"a1b2c3d4", "Box", "http://h", "openai_chat", {}});
  EXPECT_EQ(key_account_name(AiProviderId::custom, settings), "custom:a1b2c3d4");
}

TEST(AiOrigin, IsSchemeHostAndPortWithTheDefaultPortFilledIn) {
  EXPECT_EQ(url_origin("https://h/v1"), (UrlOrigin{"https", "h", 443}));
  EXPECT_EQ(url_origin("https://h:443/v2"), url_origin("https://h/v1"));
  EXPECT_NE(url_origin("http://h:443"), url_origin("https://h"));
  EXPECT_EQ(url_origin("not a url"), std::nullopt);
}

TEST(AiConsentRevoking, ALastProviderTakesItsProjectEntryWith) {
  AiFile settings;
  settings.consents = {{"p1", {AiProviderId::openai}}, {"p2", {AiProviderId::openai, AiProviderId::custom}}};
  settings.consent_sends["p1"].by_provider[AiProviderId::openai] = {AiSend::scene_text};
  // Nothing is listed under custom, yet the entry must survive: revoking openai removes a project
  // only when no provider is left in it.
  settings.consent_sends["p2"].by_provider[AiProviderId::custom] = {};
  revoke_provider_consents(settings, AiProviderId::openai);
  // p1 had openai alone and is gone from both maps, rather than left behind with an empty list. p2
  // loses openai and keeps custom.
  EXPECT_EQ(settings.consents, (std::map<std::string, std::vector<AiProviderId>>{{"p2", {AiProviderId::custom}}}));
  EXPECT_EQ(settings.consent_sends.size(), 1u);
  EXPECT_TRUE(settings.consent_sends.contains("p2"));
}

// The name ends in the part after the last dot, or the whole identifier if it has no dot, and then
// the profile. app.vorin.Vorin adds no part of its own. An empty last part becomes "other", and so
// does "vorin" in org.example.vorin.
TEST(AiKeychainServiceName, FollowsTheIdentifierAndTheProfile) {
  EXPECT_EQ(keychain_service_name("app.vorin.Vorin", std::nullopt), "vorin-ai");
  EXPECT_EQ(keychain_service_name("app.vorin.Vorin", std::string("work")), "vorin-ai-work");
  EXPECT_EQ(keychain_service_name("app.vorin.Vorin", std::string("beta")), "vorin-ai-beta");
  EXPECT_EQ(keychain_service_name("org.example.Writer", std::nullopt), "vorin-ai-Writer");
  EXPECT_EQ(keychain_service_name("plainname", std::nullopt), "vorin-ai-plainname");
  EXPECT_EQ(keychain_service_name("org.example.", std::nullopt), "vorin-ai-other");
  EXPECT_EQ(keychain_service_name("org.example.vorin", std::string("work")), "vorin-ai-other-work");
}

// The limit depends on the provider: 1280 characters for custom, 512 for the others tried here.
// Spaces and line ends around the key are trimmed before the check.
TEST(AiProviderKey, IsOneTrimmedWordWithinTheProvidersLimit) {
  EXPECT_EQ(checked_provider_key(AiProviderId::openai, "  sk-abc \n").value(), "sk-abc");
  EXPECT_TRUE(checked_provider_key(AiProviderId::anthropic, std::string(512, 'k')).ok());
  EXPECT_TRUE(checked_provider_key(AiProviderId::custom, std::string(1280, 'k')).ok());
  // Characters, not bytes: 512 two-byte letters fit.
  std::string wide;
  // Comes to 1024 bytes, twice the limit if bytes were counted.
  for (int i = 0; i < 512; ++i) wide += utf8_of(U'é');
  EXPECT_TRUE(checked_provider_key(AiProviderId::openai, wide).ok());
  // Whitespace inside a key is refused beyond ASCII as well, as with U+0085 and U+3000. The
  // literals are split after \x7f and \x01 because a hex escape takes in each hex digit that
  // follows, and "abc" is made of them.
  const std::pair<AiProviderId, std::string> refused[] = {
      {AiProviderId::anthropic, std::string(513, 'k')},
      {AiProviderId::custom, std::string(1281, 'k')},
      {AiProviderId::openai, "sk abc"},
      {AiProviderId::openai, "sk\tabc"},
      {AiProviderId::openai, "sk" + utf8_of(0x85) + "abc"},
      {AiProviderId::openai, "sk" + utf8_of(0x3000) + "abc"},
      {AiProviderId::openai, "sk\x7f" "abc"},
      {AiProviderId::openai, "sk\x01" "abc"},
      {AiProviderId::openai, "   "},
      {AiProviderId::openai, ""},
  };
  for (const auto& [provider, key] : refused) {
    auto checked = checked_provider_key(provider, key);
    // A failure prints the length of the key, which tells the two over-long cases apart without
    // filling the log.
    ASSERT_FALSE(checked.ok()) << key.size();
    const std::string limit = provider == AiProviderId::custom ? "1280" : "512";
    // The same message answers each kind of refusal, whether length, inner space, control
    // character or empty key; only the limit in it changes with the provider.
    EXPECT_EQ(checked.error(), AppError::invalid("a key is one word of at most " + limit + " characters"));
  }
}

}  // namespace
}  // namespace vorin::test
