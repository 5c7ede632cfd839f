// The settings change: its refusals, the order it applies in, and what moves
// with the custom endpoint (its id, its key, the consents given to it).

#include <gtest/gtest.h>

#include "core/ai/ai_consent.hpp"
#include "core/ai/ai_service_fixture.hpp"
#include "core/ai/ai_settings_patch.hpp"
#include "platform/json/json_io.hpp"

namespace vorin::test {
namespace {

// Patches go in as JSON text, and their effect is read back from ai.json and the fake key store,
// so each test covers the reading of the patch, the change and the save together.
class AiPatch : public AiServiceTest {
 protected:
  Result<AiOverview> apply(const std::string& patch) {
    auto read = read_json_value<AiSettingsPatch>(nlohmann::json::parse(patch));
    // GoogleTest's fatal assertions work only in functions returning void, so this one cannot stop
    // the helper; the patch texts must be ones that read.
    EXPECT_TRUE(read.ok()) << patch;
    return ai_settings_set(*service_, read.value());
  }
  void set_endpoint(const std::string& base_url, const std::string& name = "Box",
                    const std::string& format = "openai_chat") {
    // The arguments are pasted into the JSON unescaped, so they must not contain quotes or
    // backslashes.
    auto set = apply(R"({"set_endpoint": {"name": ")" + name + R"(", "base_url": ")" + base_url +
                     R"(", "format": ")" + format + R"("}})");
    // A fatal failure here leaves only this helper; the calling test runs on.
    ASSERT_TRUE(set.ok()) << set.error().display();
  }
  // The settings are read from disk on every call, so the id is the saved one. at() throws when no
  // endpoint is set, so set_endpoint must come first.
  std::string endpoint_id() { return settings().endpoints.at(0).id; }
  void grant_custom() {
    ASSERT_TRUE(ai_consent_grant(*service_, "p1", AiProviderId::custom, {AiSend::scene_text}, false).ok());
    // Checking that the consent is really there gives the later "not contained" checks their
    // meaning: they then show a withdrawal, not a grant that never took hold.
    ASSERT_TRUE(settings().consents.contains("p1"));
  }
};

TEST_F(AiPatch, RefusalsComeInOrderAndChangeNothing) {
  // Some patches break two rules to fix the order of the checks: the first has a bad server
  // address and a blank model id and is refused for the address, and the pair of set and remove is
  // refused before its blank name is looked at. 1023 and 10000001 lie just outside the context
  // range. The last patch carries a valid keep_fresh, which must not be saved when the endpoint
  // beside it is refused.
  const std::pair<const char*, const char*> refused[] = {
      {R"({"ollama_endpoint": "http://h/api", "add_custom": {"provider": "openai", "id": " "}})",
       "the endpoint must be http(s)://host[:port]"},
      {R"({"add_custom": {"provider": "openai", "id": "  "}})", "the custom model id is blank"},
      {R"({"add_custom": {"provider": "openai", "id": "m", "context": 1023}})",
       "a custom model's context is 1,024–10,000,000 tokens"},
      {R"({"add_custom": {"provider": "openai", "id": "m", "context": 10000001}})",
       "a custom model's context is 1,024–10,000,000 tokens"},
      {R"({"set_endpoint": {"name": "", "base_url": "", "format": "openai_chat"}, "remove_endpoint": true})",
       "set_endpoint and remove_endpoint can't go together"},
      {R"({"set_endpoint": {"name": "Box)" "\u200b" R"(", "base_url": "http://h", "format": "openai_chat"}})",
       "the name is 1–40 characters with no control or format characters"},
      {R"({"set_endpoint": {"name": "Box", "base_url": "http://u@h", "format": "openai_chat"}})",
       "the base URL must be http(s)://host[:port][/path] with no query, fragment or user name"},
      {R"({"keep_fresh": true, "set_endpoint": {"name": "Box", "base_url": "ftp://h", "format": "openai_chat"}})",
       "the base URL must be http(s)://host[:port][/path] with no query, fragment or user name"},
  };
  // The first read creates ai.json with a new host_id. Without it there would be no settled text
  // to compare with after each refusal.
  settings();
  const std::string before = file_text();
  for (const auto& [patch, message] : refused) {
    auto answer = apply(patch);
    ASSERT_FALSE(answer.ok()) << patch;
    EXPECT_EQ(answer.error(), AppError::invalid(message)) << patch;
    EXPECT_EQ(file_text(), before);
  }
}

TEST_F(AiPatch, AnEmptyPatchAnswersTheOverviewAndNullsMeanAbsent) {
  auto first = apply("{}");
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(apply(R"({"keep_fresh": true, "model": {"provider": "openai", "model": "m"}})").ok());
  // A null is read like a missing member, so it cannot clear anything: the model and keep_fresh
  // set just before are still there afterwards.
  auto nulls = apply(R"({"model": null, "keep_fresh": null, "openrouter": null})");
  ASSERT_TRUE(nulls.ok());
  EXPECT_TRUE(nulls->keep_fresh);
  EXPECT_EQ(nulls->model, (AiModelRef{AiProviderId::openai, "m"}));
  EXPECT_EQ(read_json_value<AiSettingsPatch>(nlohmann::json::array()).value(), AiSettingsPatch{});
}

TEST_F(AiPatch, TheLocalServerAddressIsNormalisedAndAChangeWithdrawsItsConsents) {
  // The blanks around the address and its final slash are removed before it is saved, so different
  // spellings of one address compare as equal.
  ASSERT_TRUE(apply(R"({"ollama_endpoint": " http://192.168.1.9:11434/ "})").ok());
  EXPECT_EQ(settings().ollama_endpoint, "http://192.168.1.9:11434");
  ASSERT_TRUE(ai_consent_grant(*service_, "p1", AiProviderId::ollama, {AiSend::scene_text}, false).ok());
  ASSERT_TRUE(apply(R"({"ollama_endpoint": "http://192.168.1.9:11434"})").ok());  // the same: kept
  EXPECT_TRUE(settings().consents.contains("p1"));
  ASSERT_TRUE(apply(R"({"ollama_endpoint": "https://gpu.example:443"})").ok());
  // 443 is the default port of https and is dropped, while 11434 above is no default for http and
  // stays.
  EXPECT_EQ(settings().ollama_endpoint, "https://gpu.example");
  // Consent was given for text going to one particular server, so it does not carry over to
  // another address.
  EXPECT_FALSE(settings().consents.contains("p1"));
}

TEST_F(AiPatch, TheEndpointKeepsItsIdKeyAndConsentsWhenOnlyItsNameChanges) {
  set_endpoint("http://h:8080/v1///");
  const AiFile first = settings();
  EXPECT_EQ(first.endpoints.at(0).base_url, "http://h:8080/v1");
  EXPECT_EQ(first.endpoints.at(0).id.size(), 8u);
  const std::string id = endpoint_id();
  ASSERT_TRUE(ai_key_set(*service_, AiProviderId::custom, "k1").ok());
  grant_custom();
  // The first call was saved without its three trailing slashes, so this URL equals the stored one
  // and the name is the only difference.
  set_endpoint("http://h:8080/v1", "Renamed");
  EXPECT_EQ(endpoint_id(), id);
  EXPECT_EQ(settings().endpoints.at(0).name, "Renamed");
  EXPECT_TRUE(settings().consents.contains("p1"));
  // The key is stored under the endpoint's id, so a new id would leave the endpoint without its
  // key.
  EXPECT_TRUE(keys_->entries().contains("custom:" + id));
}

TEST_F(AiPatch, APathOrFormatChangeKeepsTheIdAndKeyButWithdrawsConsents) {
  set_endpoint("http://h:8080/v1");
  const std::string id = endpoint_id();
  ASSERT_TRUE(ai_key_set(*service_, AiProviderId::custom, "k1").ok());
  grant_custom();
  // Scheme, host and port stay the same and only the path moves. That is enough to withdraw
  // consents but not to give up the id and its key.
  set_endpoint("http://h:8080/v2");
  EXPECT_EQ(endpoint_id(), id);
  EXPECT_TRUE(keys_->entries().contains("custom:" + id));
  EXPECT_FALSE(settings().consents.contains("p1"));
  // The consent has just been withdrawn, so it is granted again to test the change of format on
  // its own.
  grant_custom();
  set_endpoint("http://h:8080/v2", "Box", "anthropic_messages");
  EXPECT_EQ(endpoint_id(), id);
  EXPECT_FALSE(settings().consents.contains("p1"));
}

TEST_F(AiPatch, AnOriginChangeGivesANewIdAndDeletesTheOldKey) {
  set_endpoint("http://h:8080/v1");
  const std::string id = endpoint_id();
  ASSERT_TRUE(ai_key_set(*service_, AiProviderId::custom, "k1").ok());
  grant_custom();
  AiFile with_extra = settings();
  // `rest` holds members the record does not know. Saving past the patch is the way to plant one,
  // and it must survive the change of id below.
  with_extra.endpoints[0].rest = {{"note", "kept"}};
  save(with_extra);
  // The lists are seeded right before the change under test, so whatever is gone afterwards was
  // dropped by that change.
  seed_model_lists();
  testing::internal::CaptureStderr();
  // Only the port differs from the first URL, and that already makes it another origin.
  set_endpoint("http://h:9090/v1");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("[vorin] ai: custom endpoint set\n"), std::string::npos);
  const std::string moved = endpoint_id();
  EXPECT_NE(moved, id);
  EXPECT_EQ(moved.size(), 8u);
  // The store being empty shows two things: the old key is deleted, and it is not copied to the
  // new id, so a key entered for one server is never offered to another.
  EXPECT_TRUE(keys_->entries().empty());
  EXPECT_FALSE(settings().consents.contains("p1"));
  EXPECT_EQ(settings().endpoints.at(0).rest, (nlohmann::json{{"note", "kept"}}));
  EXPECT_EQ(providers_with_lists(), all_but(AiProviderId::custom));
}

TEST_F(AiPatch, AFailedDeleteOfTheOldKeyLeavesTheFileAsItWas) {
  set_endpoint("http://h:8080");
  ASSERT_TRUE(ai_key_set(*service_, AiProviderId::custom, "k1").ok());
  const std::string before = file_text();
  // Both attempts below meet the failing delete. The file must keep naming the old id as long as
  // its key exists, or the key would remain in the store with no endpoint pointing to it.
  keys_->fail("delete");
  auto moved = apply(R"({"set_endpoint": {"name": "Box", "base_url": "http://other:8080", "format": "openai_chat"}})");
  ASSERT_FALSE(moved.ok());
  EXPECT_EQ(moved.error().kind(), ErrorKind::Io);
  EXPECT_EQ(file_text(), before);
  auto removed = apply(R"({"remove_endpoint": true})");
  ASSERT_FALSE(removed.ok());
  EXPECT_EQ(file_text(), before);
}

TEST_F(AiPatch, RemovingTheEndpointTakesItsModelsKeyAndConsentsAndAModelChosenAfter) {
  set_endpoint("http://h:8080");
  const std::string id = endpoint_id();
  ASSERT_TRUE(ai_key_set(*service_, AiProviderId::custom, "k1").ok());
  grant_custom();
  // 1024 here and 10000000 in the next patch are the two ends of the allowed context range, and
  // both are accepted.
  ASSERT_TRUE(apply(R"({"model": {"provider": "custom", "model": "m"},
                        "add_custom": {"provider": "custom", "id": "m", "context": 1024}})").ok());
  ASSERT_TRUE(apply(R"({"add_custom": {"provider": "openai", "id": "o", "context": 10000000}})").ok());
  auto removed = apply(R"({"remove_endpoint": true})");
  ASSERT_TRUE(removed.ok());
  EXPECT_EQ(removed->model, std::nullopt);
  // Only models of the custom provider leave with the endpoint; the one added for another provider
  // stays, context included.
  EXPECT_EQ(removed->custom, (std::vector<AiCustomModel>{{AiProviderId::openai, "o", 10000000}}));
  EXPECT_TRUE(settings().endpoints.empty());
  EXPECT_FALSE(keys_->entries().contains("custom:" + id));
  EXPECT_FALSE(settings().consents.contains("p1"));
  // Without an endpoint it still clears a custom model; a model chosen in the same patch stays.
  auto again = apply(R"({"remove_endpoint": true, "model": {"provider": "custom", "model": "x"}})");
  ASSERT_TRUE(again.ok());
  // The removal clears custom models before the patch's own model is set. In the opposite order,
  // this choice would be wiped at once.
  EXPECT_EQ(again->model, (AiModelRef{AiProviderId::custom, "x"}));
}

TEST_F(AiPatch, AddingACustomModelTwiceKeepsTheLaterAtTheEnd) {
  ASSERT_TRUE(apply(R"({"add_custom": {"provider": "openai", "id": " m1 ", "context": 2048}})").ok());
  ASSERT_TRUE(apply(R"({"add_custom": {"provider": "openai", "id": "m2"}})").ok());
  // The first id was saved without its blanks, so this one matches it. The old entry goes and the
  // new one is appended, which turns m1, m2 into m2, m1 with the context 4096.
  ASSERT_TRUE(apply(R"({"add_custom": {"provider": "openai", "id": "m1", "context": 4096}})").ok());
  EXPECT_EQ(settings().custom, (std::vector<AiCustomModel>{{AiProviderId::openai, "m2", std::nullopt},
                                                          {AiProviderId::openai, "m1", 4096}}));
  // Removal names the model by provider and "model", where adding uses "id"; the context plays no
  // part in finding it.
  ASSERT_TRUE(apply(R"({"remove_custom": {"provider": "openai", "model": "m1"}})").ok());
  EXPECT_EQ(settings().custom, (std::vector<AiCustomModel>{{AiProviderId::openai, "m2", std::nullopt}}));
}

}  // namespace
}  // namespace vorin::test
