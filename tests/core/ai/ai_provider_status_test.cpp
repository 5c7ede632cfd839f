// Provider keys in the credential store, each provider's status, the
// overview, the credential a request carries and the assumed context size.

#include <gtest/gtest.h>

#include "core/ai/ai_provider_status.hpp"
#include "core/ai/ai_service_fixture.hpp"
#include "platform/json/json_io.hpp"

namespace vorin::test {
namespace {

using AiKeys = AiServiceTest;

// Two kinds of refusal are covered: a provider that takes no key at all, and a key whose text is
// malformed.
TEST_F(AiKeys, AreRefusedForProvidersThatTakeNoneAndCheckedBeforeAnythingIsWritten) {
  for (const AiProviderId provider : {AiProviderId::ollama, AiProviderId::chatgpt}) {
    auto stored = ai_key_set(*service_, provider, "sk-1");
    ASSERT_FALSE(stored.ok());
    EXPECT_EQ(stored.error(), AppError::invalid(std::string(json_enum_text(provider)) + " takes no key"));
  }
  // The space is inside the key, where trimming can't remove it; spaces around a key are accepted
  // and cut off.
  auto spaced = ai_key_set(*service_, AiProviderId::openai, "sk 1");
  ASSERT_FALSE(spaced.ok());
  EXPECT_EQ(spaced.error(), AppError::invalid("a key is one word of at most 512 characters"));
  // An empty call list shows that the refusals happened before the store was asked anything, not
  // merely that no key was saved.
  EXPECT_TRUE(keys_->calls().empty());
}

TEST_F(AiKeys, AreStoredTrimmedUnderTheProviderAndTheCachesDropped) {
  // Gives every provider a cached model list, so that the check below can tell one dropped list
  // from all of them dropped.
  seed_model_lists();
  testing::internal::CaptureStderr();
  auto stored = ai_key_set(*service_, AiProviderId::openai, "  sk-secret-1  ");
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(stored.ok()) << stored.error().display();
  EXPECT_TRUE(stored->connected);
  EXPECT_EQ(keys_->entries(), (std::map<std::string, std::string>{{"openai", "sk-secret-1"}}));
  // A new key can change which models a provider offers, so its own list goes while the other
  // providers keep theirs.
  EXPECT_EQ(providers_with_lists(), all_but(AiProviderId::openai));
  EXPECT_EQ(log, "[vorin] ai: key saved for openai\n");
  // The key is never written anywhere but the store, nor shown back.
  EXPECT_EQ(file_text().find("sk-secret-1"), std::string::npos);
  EXPECT_EQ(to_json_string(*stored).find("sk-secret"), std::string::npos);
}

TEST_F(AiKeys, OfTheCustomEndpointNeedItSavedAndGoUnderItsId) {
  // The store entry is named after the endpoint's id, so without a saved endpoint there is no name
  // to file the key under.
  auto early = ai_key_set(*service_, AiProviderId::custom, "k");
  ASSERT_FALSE(early.ok());
  EXPECT_EQ(early.error(), AppError::invalid("save the endpoint before its key"));
  AiFile file = settings();
  file.endpoints.push_back(endpoint_at("http://h:8080"));
  save(file);
  // Custom endpoints accept longer keys: 1280 characters pass here, although the message for an
  // OpenAI key names a limit of 512.
  auto stored = ai_key_set(*service_, AiProviderId::custom, std::string(1280, 'k'));
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(stored->key_saved, true);
  EXPECT_TRUE(keys_->entries().contains("custom:a1b2c3d4"));
}

TEST_F(AiKeys, StoreFailuresAreReturnedUnchangedAndClearingTwiceSucceeds) {
  seed_model_lists();
  // The fake store keeps failing this operation until heal is called.
  keys_->fail("write");
  auto stored = ai_key_set(*service_, AiProviderId::gemini, "g-1");
  ASSERT_FALSE(stored.ok());
  EXPECT_EQ(stored.error(), keychain_error("write", "the service is locked"));
  EXPECT_EQ(stored.error().display(), "i/o error at keychain: the system keychain write failed: the service is locked");
  // The lists are dropped after a successful write and not before it: a failed save leaves every
  // cached list in place.
  EXPECT_EQ(providers_with_lists().size(), std::size(kAllProviders));
  keys_->heal();
  ASSERT_TRUE(ai_key_set(*service_, AiProviderId::gemini, "g-1").ok());
  // The second round finds no key left and must still report success, so clearing can be repeated
  // without checking first.
  for (int i = 0; i < 2; ++i) {
    auto cleared = ai_key_clear(*service_, AiProviderId::gemini);
    ASSERT_TRUE(cleared.ok());
    EXPECT_FALSE(cleared->connected);
  }
  keys_->fail("delete");
  auto refused = ai_key_clear(*service_, AiProviderId::gemini);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind(), ErrorKind::Io);
  // Ollama has nothing to clear: its status only.
  auto ollama = ai_key_clear(*service_, AiProviderId::ollama);
  // The store is still set to fail deletes, so this success shows that clearing Ollama doesn't go
  // through a delete.
  ASSERT_TRUE(ollama.ok());
  EXPECT_TRUE(ollama->connected);
}

using AiStatus = AiServiceTest;

// The whole JSON text is compared, so the order of providers and fields and the explicit nulls are
// fixed too. Ollama counts as connected without a key, ChatGPT is unavailable, and custom counts
// as cloud as long as no endpoint is saved.
TEST_F(AiStatus, OfAFreshFileListsSevenProvidersWithTheDefaults) {
  auto overview = ai_overview(*service_);
  ASSERT_TRUE(overview.ok());
  EXPECT_EQ(to_json_string(*overview),
            R"({"providers":[)"
            R"({"id":"anthropic","cloud":true,"connected":false,"account":null,"plan_usage":null,"available":true,"endpoint":null},)"
            R"({"id":"openai","cloud":true,"connected":false,"account":null,"plan_usage":null,"available":true,"endpoint":null},)"
            R"({"id":"gemini","cloud":true,"connected":false,"account":null,"plan_usage":null,"available":true,"endpoint":null},)"
            R"({"id":"openrouter","cloud":true,"connected":false,"account":null,"plan_usage":null,"available":true,"endpoint":null},)"
            R"({"id":"chatgpt","cloud":true,"connected":false,"account":null,"plan_usage":null,"available":false,"endpoint":null},)"
            R"({"id":"ollama","cloud":false,"connected":true,"account":null,"plan_usage":null,"available":true,"endpoint":"http://127.0.0.1:11434"},)"
            R"({"id":"custom","cloud":true,"connected":false,"account":null,"plan_usage":null,"available":true,"endpoint":null}],)"
            R"("model":null,"keep_fresh":false,"custom":[],"openrouter":{"private":true,"pin":null}})");
}

TEST_F(AiStatus, OfTheCustomEndpointShowsItsFormatAndRequestUrlOnlyWhenTheFormatIsKnown) {
  AiFile file = settings();
  file.endpoints.push_back(endpoint_at("http://127.0.0.1:8080", "a1b2c3d4", "anthropic_messages"));
  save(file);
  ASSERT_TRUE(ai_key_set(*service_, AiProviderId::custom, "k").ok());
  // With a loopback address saved, cloud turns false. The request URL is the base address plus the
  // path that belongs to the format, here /v1/messages.
  EXPECT_EQ(to_json_string(provider_status(*service_, AiProviderId::custom).value()),
            R"({"id":"custom","cloud":false,"connected":true,"account":null,"plan_usage":null,"available":true,)"
            R"("endpoint":"http://127.0.0.1:8080","name":"Box","format":"anthropic_messages","key_saved":true,)"
            R"("request_url":"http://127.0.0.1:8080/v1/messages"})");
  // An unknown format leaves the endpoint and its key in place, so connected stays true, but
  // available turns false and the format and request_url fields are left out altogether, not set
  // to null.
  file.endpoints[0].format = "grpc";
  save(file);
  EXPECT_EQ(to_json_string(provider_status(*service_, AiProviderId::custom).value()),
            R"({"id":"custom","cloud":false,"connected":true,"account":null,"plan_usage":null,"available":false,)"
            R"("endpoint":"http://127.0.0.1:8080","name":"Box","key_saved":true})");
}

TEST_F(AiStatus, OfChatgptNeedsTheAccountSubjectAndStaysUnavailable) {
  AiFile file = settings();
  // The e-mail address is saved but the subject is not, which must not count as signed in.
  file.chatgpt = ChatgptSaved{"client", std::nullopt, std::string("me@example.com"), true};
  save(file);
  auto status = provider_status(*service_, AiProviderId::chatgpt).value();
  EXPECT_FALSE(status.connected);
  EXPECT_FALSE(status.available);
  // The saved address is held back until the account is connected.
  EXPECT_EQ(status.account, std::nullopt);
  file.chatgpt->sub = "sub-1";
  save(file);
  status = provider_status(*service_, AiProviderId::chatgpt).value();
  EXPECT_TRUE(status.connected);
  // Adding the subject alone changes the answer; available isn't affected by it.
  EXPECT_EQ(status.account, "me@example.com");
  EXPECT_EQ(status.plan_usage, true);
}

TEST_F(AiStatus, AFailingStoreReadShowsNotConnectedWithOneLogLine) {
  keys_->fail("read");
  testing::internal::CaptureStderr();
  auto overview = ai_overview(*service_);
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(overview.ok());
  // A store that can't be read doesn't fail the overview: the provider is shown as not connected
  // and the cause goes to the log.
  EXPECT_FALSE(overview->providers[0].connected);
  // The line ends in the kind of the error, io, and not in its message. The text is searched, not
  // compared as a whole, because the overview covers other providers as well.
  EXPECT_NE(log.find("[vorin] ai: keychain read failed for anthropic: io\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("locked"), std::string::npos);  // the store's words stay out of the log
}

TEST_F(AiStatus, CredentialsOfEachKindOfProvider) {
  AiFile file = settings();
  using Answer = AiResult<std::string>;
  // file is captured by reference, so the edits below reach the next call without being saved; the
  // keys still come from the service's store.
  const auto credential = [&](AiProviderId provider) { return provider_credential(*service_, provider, file); };
  EXPECT_EQ(credential(AiProviderId::ollama).value(), "");
  EXPECT_EQ(credential(AiProviderId::chatgpt).error(), (AiError{AiFailure::not_available_yet, std::nullopt}));
  EXPECT_EQ(credential(AiProviderId::openai).error(), (AiError{AiFailure::no_credentials, std::nullopt}));
  // No endpoint has been added yet, so custom fails like a provider without a key. Once one
  // exists, a missing key is no longer an error.
  EXPECT_EQ(credential(AiProviderId::custom).error(), (AiError{AiFailure::no_credentials, std::nullopt}));
  ASSERT_TRUE(ai_key_set(*service_, AiProviderId::openai, "sk-1").ok());
  EXPECT_EQ(credential(AiProviderId::openai).value(), "sk-1");
  file.endpoints.push_back(endpoint_at("http://h:8080"));
  EXPECT_EQ(credential(AiProviderId::custom).value(), "");  // asked without a key
  file.endpoints[0].format = "grpc";
  // The format is checked even though the endpoint exists: an unknown one can't be asked, with or
  // without a key.
  EXPECT_EQ(credential(AiProviderId::custom).error(), (AiError{AiFailure::not_available_yet, std::nullopt}));
  keys_->fail("read");
  const Answer failed = credential(AiProviderId::openai);
  // The failure is the same as for a missing key, but the detail carries the error kind, which
  // tells a broken store from an absent key.
  EXPECT_EQ(failed.error(), (AiError{AiFailure::no_credentials, std::string("io")}));
}

TEST_F(AiStatus, ContextSizeTakesTheLiveListThenTheCatalogueThenTheWritersModel) {
  AiFile file = settings();
  const AiModelRef model{AiProviderId::custom, "m"};
  // With no endpoint, no list and no saved model, the general fallback of 32000 applies.
  EXPECT_EQ(model_context_size(*service_, model, file), 32000u);
  file.endpoints.push_back(endpoint_at("http://localhost:8080"));
  // The localhost endpoint lowers the fallback for custom models to 8192; the next check shows
  // that OpenAI keeps 32000.
  EXPECT_EQ(model_context_size(*service_, model, file), 8192u);
  EXPECT_EQ(model_context_size(*service_, {AiProviderId::openai, "m"}, file), 32000u);
  file.custom.push_back(AiCustomModel{AiProviderId::custom, "m", 50000});
  EXPECT_EQ(model_context_size(*service_, model, file), 50000u);
  // A catalogue row comes before the writer's model, and the live list before both.
  const AiModelRef known{AiProviderId::ollama, "llama3.2:latest"};
  file.custom.push_back(AiCustomModel{AiProviderId::ollama, "llama3.2:latest", 50000});
  // The catalogue's 131072 wins over the 50000 just added for the same model.
  EXPECT_EQ(model_context_size(*service_, known, file), 131072u);
  // The row is picked by model id: 70000 is taken and the 1 belonging to the other model is
  // ignored.
  store_model_list(service_->model_lists, AiProviderId::ollama,
                   {AiModel{"llama3.2:latest", "l", 70000u, AiModelSource::provider}, AiModel{"other", "o", 1u, AiModelSource::provider}});
  EXPECT_EQ(model_context_size(*service_, known, file), 70000u);
  store_model_list(service_->model_lists, AiProviderId::custom, {AiModel{"m", "m", std::nullopt, AiModelSource::provider}});
  // Being listed isn't enough: a live row without a size passes the question on to the next
  // source, here the writer's 50000.
  EXPECT_EQ(model_context_size(*service_, model, file), 50000u);  // listed without a context
  store_model_list(service_->model_lists, AiProviderId::custom, {AiModel{"m", "m", 60000u, AiModelSource::provider}});
  EXPECT_EQ(model_context_size(*service_, model, file), 60000u);
}

}  // namespace
}  // namespace vorin::test
