// The model lists against a scripted provider on 127.0.0.1: what is cached
// and when the provider is asked again, the catalogue standing in, the
// writer's models merged in, the details a list carries (prices, output
// limits), a local server's model details, the connection test, and
// OpenRouter's hosts of a model.

#include <gtest/gtest.h>

#include <cmath>

#include "core/ai/ai_http.hpp"
#include "core/ai/ai_service_fixture.hpp"
#include "core/ai/fetch_model_list.hpp"
#include "core/ai/fetch_openrouter_hosts.hpp"
#include "core/ai/model_call_context.hpp"
#include "core/ai/model_catalogue.hpp"
#include "core/ai/model_details.hpp"
#include "core/ai/model_prices.hpp"
#include "core/ai/test_ai_endpoint.hpp"
#include "platform/json/json_io.hpp"
#include "support/ai_test_limits.hpp"
#include "support/scripted_http_server.hpp"

namespace vorin::test {
namespace {

using namespace std::chrono_literals;
using P = AiProviderId;
using F = AiFailure;
using S = AiModelSource;

ScriptedResponse json_reply(std::string body, int status = 200) {
  ScriptedResponse response = ScriptedResponse::ok(std::move(body), "application/json");
  response.status = status;
  return response;
}

// Every provider of the service answers at one scripted server.
class ModelLists : public AiServiceTest {
 protected:
  ModelLists() {
    const std::string base = server_.url("");
    service_->http = std::make_shared<AiHttp>(MUST(ai_http_new({base, base, base, base, base, base}, ai_test_limits(), false)));
    AiFile file = settings();
    file.ollama_endpoint = base;
    save(file);
  }

  void store_key(P provider) { ASSERT_TRUE(ai_key_set(*service_, provider, "sk-test").ok()); }
  void add_custom(P provider, std::string id, std::optional<std::uint32_t> context = std::nullopt) {
    AiFile file = settings();
    file.custom.push_back(AiCustomModel{provider, std::move(id), context});
    save(file);
  }
  void set_custom_endpoint(std::string format = "openai_chat") {
    AiFile file = settings();
    file.endpoints = {endpoint_at(server_.url("/v1"), "a1b2c3d4", std::move(format))};
    save(file);
  }
  AiModelList list(P provider, bool refresh = false) {
    auto fetched = fetch_model_list(*service_, provider, refresh);
    EXPECT_TRUE(fetched.ok()) << fetched.error().display();
    return fetched.ok() ? *fetched : AiModelList{};
  }

  ScriptedHttpServer server_;
};

TEST_F(ModelLists, AreAskedOnceAndAgainOnlyOnARefresh) {
  store_key(P::openai);
  for (int i = 0; i < 2; ++i) server_.enqueue(json_reply(R"({"data": [{"id": "gpt-5"}, {"id": "text-embedding-3-small"}]})"));
  const AiModelList first = list(P::openai);
  EXPECT_EQ(first.models, (std::vector<AiModel>{{"gpt-5", "gpt-5", 400000u, S::provider}}));
  EXPECT_EQ(first.failure, std::nullopt);
  EXPECT_EQ(list(P::openai), first);
  EXPECT_EQ(server_.request_count(), 1u);
  EXPECT_EQ(list(P::openai, true), first);
  ASSERT_EQ(server_.request_count(), 2u);
  const RecordedRequest asked = server_.requests()[0];
  EXPECT_EQ(asked.method, "GET");
  EXPECT_EQ(asked.target, "/v1/models");
  EXPECT_EQ(asked.header("authorization"), "Bearer sk-test");
  // A new key drops the cached list.
  store_key(P::openai);
  server_.enqueue(json_reply(R"({"data": []})"));
  EXPECT_TRUE(list(P::openai).models.empty());
  EXPECT_EQ(server_.request_count(), 3u);
}

TEST_F(ModelLists, WithoutAKeyAreTheCatalogueWithOneLogLine) {
  testing::internal::CaptureStderr();
  const AiModelList listed = list(P::anthropic, true);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[vorin] ai: model list of anthropic failed: no_credentials\n");
  EXPECT_EQ(listed.models, catalogue_models(P::anthropic));
  EXPECT_EQ(listed.failure, F::no_credentials);
  EXPECT_EQ(server_.request_count(), 0u);
}

TEST_F(ModelLists, RefusalsAndBadRepliesCacheNothing) {
  struct Case {
    ScriptedResponse reply;
    AiFailure failure;
    const char* log;
  };
  const Case cases[] = {
      {json_reply(R"({"error": {"type": "authentication_error"}})", 401), F::auth_failed, "auth_failed"},
      {json_reply("<html>", 200), F::bad_response, "bad_response (not JSON)"},
      {json_reply(R"({"models": []})", 200), F::bad_response, "bad_response (unexpected model list)"},
  };
  store_key(P::openrouter);
  for (const Case& c : cases) {
    server_.enqueue(c.reply);
    testing::internal::CaptureStderr();
    const AiModelList listed = list(P::openrouter);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(listed.failure, c.failure) << c.log;
    EXPECT_NE(log.find(std::string("model list of openrouter failed: ") + c.log), std::string::npos) << log;
    EXPECT_EQ(listed.models, catalogue_models(P::openrouter));
  }
  EXPECT_EQ(server_.request_count(), std::size(cases));  // each fetch asked again
}

TEST_F(ModelLists, TheWritersModelsFollowTheListOnceEach) {
  add_custom(P::ollama, "llama3.2");
  add_custom(P::ollama, "mine", 4096);
  add_custom(P::openai, "elsewhere");
  server_.enqueue(json_reply(R"({"models": [{"name": "llama3.2"}, {"name": "qwen2.5:7b"}]})"));
  EXPECT_EQ(list(P::ollama).models, (std::vector<AiModel>{{"llama3.2", "llama3.2", 131072u, S::provider},
                                                          {"qwen2.5:7b", "qwen2.5:7b", 32768u, S::provider},
                                                          {"mine", "mine", 4096u, S::custom}}));
  EXPECT_EQ(server_.requests().at(0).target, "/api/tags");
  // From the cache, the writer's models as they are now.
  add_custom(P::ollama, "later");
  EXPECT_EQ(list(P::ollama).models.back(), (AiModel{"later", "later", std::nullopt, S::custom}));
  EXPECT_EQ(server_.request_count(), 1u);
}

TEST_F(ModelLists, OfACustomEndpoint) {
  add_custom(P::custom, "box-model");
  // No endpoint: the writer's models only.
  const AiModelList none = list(P::custom);
  EXPECT_EQ(none.failure, F::no_credentials);
  EXPECT_EQ(none.models, (std::vector<AiModel>{{"box-model", "box-model", std::nullopt, S::custom}}));
  set_custom_endpoint("grpc");
  EXPECT_EQ(list(P::custom).failure, F::not_available_yet);
  // An endpoint without a model list answers the writer's models, no failure, and is cached.
  set_custom_endpoint();
  server_.enqueue(json_reply(R"({"error": "no route"})", 404));
  const AiModelList listed = list(P::custom);
  EXPECT_EQ(listed.failure, std::nullopt);
  EXPECT_EQ(listed.models, none.models);
  EXPECT_EQ(server_.requests().at(0).target, "/v1/models");
  EXPECT_EQ(server_.requests().at(0).header("authorization"), std::nullopt);  // no key stored
  EXPECT_EQ(list(P::custom), listed);
  EXPECT_EQ(server_.request_count(), 1u);
  server_.enqueue(json_reply("", 500));
  EXPECT_EQ(list(P::custom, true).failure, F::unavailable);
}

TEST_F(ModelLists, CarryTheDetailsThePricesAndTheContextOfTheirModels) {
  store_key(P::openrouter);
  server_.enqueue(json_reply(R"({"data": [
      {"id": "v/reasoner", "name": "Reasoner", "context_length": 65536, "supported_parameters": ["reasoning"],
       "top_provider": {"max_completion_tokens": 12000}, "pricing": {"prompt": "0.000003", "completion": 0.000015}},
      {"id": "v/free", "pricing": {"prompt": "0", "completion": "-1"}}]})"));
  const AiModelRef reasoner{P::openrouter, "v/reasoner"};
  // Before the list: the catalogue's prices only.
  EXPECT_EQ(model_prices(*service_, reasoner), std::nullopt);
  EXPECT_EQ(model_prices(*service_, {P::openrouter, "openai/gpt-5-mini"}), (CatPrices{0.25, 2}));
  EXPECT_EQ(server_.request_count(), 0u);  // prices never ask

  const AiModelList listed = list(P::openrouter);
  EXPECT_EQ(listed.models.at(0), (AiModel{"v/reasoner", "Reasoner", 65536u, S::provider}));
  const auto prices = model_prices(*service_, reasoner);
  ASSERT_TRUE(prices);
  EXPECT_NEAR(prices->usd_in, 3, 1e-9);
  EXPECT_NEAR(prices->usd_out, 15, 1e-9);
  EXPECT_EQ(model_prices(*service_, {P::openrouter, "v/free"}), std::nullopt);  // a price below 0
  const AiModelDetails details = cached_model_details(*service_, reasoner);
  EXPECT_EQ(details.max_output, 12000u);
  EXPECT_EQ(details.reasoning.state, ReasoningSupport::State::any);

  const AiCallContext context = model_call_context(*service_, reasoner, settings());
  EXPECT_EQ(context.target.max_output, 12000u);
  EXPECT_EQ(context.target.reasoning_support.state, ReasoningSupport::State::any);
  EXPECT_EQ(context.target.context_window, 65536u);  // the live list's
  EXPECT_EQ(server_.request_count(), 1u);
}

TEST_F(ModelLists, AreFetchedForModelDetailsOnceUntilTheCachesAreForgotten) {
  // No key: the one try fails; later details do not try again.
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(model_details_for(*service_, {P::anthropic, "claude-x"}), catalogue_details(P::anthropic, "claude-x"));
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[vorin] ai: model list of anthropic failed: no_credentials\n");
  store_key(P::anthropic);  // forgets the provider's caches, the tried mark too
  server_.enqueue(json_reply(R"({"data": [{"id": "claude-x", "max_tokens": 64000, "max_input_tokens": 90000}]})"));
  // A call's context asks for the details first, so the list's context size is there too.
  const AiCallContext context = model_call_context(*service_, {P::anthropic, "claude-x"}, settings());
  EXPECT_EQ(context.target.max_output, 64000u);
  EXPECT_EQ(context.target.context_window, 90000u);
  EXPECT_EQ(model_details_for(*service_, {P::anthropic, "claude-x"}).max_output, 64000u);
  EXPECT_EQ(model_details_for(*service_, {P::anthropic, "claude-y"}), catalogue_details(P::anthropic, "claude-y"));
  EXPECT_EQ(server_.request_count(), 1u);
  // Nothing is fetched for these.
  model_details_for(*service_, {P::openai, "gpt-5"});
  model_details_for(*service_, {P::custom, "m"});
  EXPECT_EQ(server_.request_count(), 1u);
}

TEST_F(ModelLists, OllamaDetailsComeFromTheServerAndADownServerIsNotAskedAgain) {
  server_.enqueue(json_reply(R"({"capabilities": ["completion", "thinking"]})"));
  EXPECT_EQ(model_details_for(*service_, {P::ollama, "deep"}).reasoning.state, ReasoningSupport::State::any);
  const RecordedRequest show = server_.requests().at(0);
  EXPECT_EQ(show.method, "POST");
  EXPECT_EQ(show.target, "/api/show");
  EXPECT_EQ(nlohmann::json::parse(show.body), (nlohmann::json{{"model", "deep"}}));

  server_.enqueue(json_reply("down", 500));
  testing::internal::CaptureStderr();
  EXPECT_EQ(model_details_for(*service_, {P::ollama, "other"}), AiModelDetails{});
  EXPECT_EQ(model_details_for(*service_, {P::ollama, "other"}), AiModelDetails{});
  EXPECT_NE(testing::internal::GetCapturedStderr().find("model details of an Ollama model failed: "),
            std::string::npos);
  EXPECT_EQ(server_.request_count(), 2u);
  forget_provider_caches(*service_, P::ollama);  // a new endpoint
  server_.enqueue(json_reply(R"({"capabilities": ["completion"]})"));
  EXPECT_EQ(model_details_for(*service_, {P::ollama, "other"}).reasoning.state, ReasoningSupport::State::none);
  EXPECT_EQ(server_.request_count(), 3u);
}

ScriptedResponse ollama_answer(const std::string& text) {
  ScriptedResponse response = ScriptedResponse::ok(
      nlohmann::json{{"message", {{"content", text}}}, {"done", false}}.dump() +
          "\n{\"message\":{\"content\":\"\"},\"done\":true,\"done_reason\":\"stop\"}\n",
      "application/x-ndjson");
  return response;
}

TEST_F(ModelLists, TheConnectionTestWantsSomeAnswer) {
  server_.enqueue(json_reply(R"({"capabilities": []})"));  // the model's details, asked first
  server_.enqueue(ollama_answer("  OK "));
  auto ok = test_ai_endpoint(*service_, {P::ollama, "llama3.2"});
  ASSERT_TRUE(ok.ok());
  ASSERT_TRUE(std::holds_alternative<AiTestOk>(*ok)) << to_json_string(*ok);
  EXPECT_EQ(std::get<AiTestOk>(*ok).model, "llama3.2");
  const nlohmann::json sent = nlohmann::json::parse(server_.requests().at(1).body);
  EXPECT_EQ(sent["model"], "llama3.2");
  EXPECT_NE(sent.dump().find("Reply with the single word OK."), std::string::npos);
  EXPECT_NE(sent.dump().find("Are you there?"), std::string::npos);

  server_.enqueue(ollama_answer(" \n "));
  testing::internal::CaptureStderr();
  auto empty = test_ai_endpoint(*service_, {P::ollama, "llama3.2"});
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[vorin] ai: test of ollama failed: bad_response (an empty answer)\n");
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(*empty, AiTestResult(AiTestFailed{F::bad_response, "an empty answer"}));

  testing::internal::CaptureStderr();
  auto unsigned_in = test_ai_endpoint(*service_, {P::gemini, "gemini-2.5-pro"});
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(*unsigned_in, AiTestResult(AiTestFailed{F::no_credentials, std::nullopt}));
}

class OpenrouterHostList : public ModelLists {};

TEST_F(OpenrouterHostList, RefusesIdsThatAreNoModelPathWithoutARequest) {
  for (const char* id : {"", "/", "a//b", "a/./b", "a/..", "../b", "a/", "."}) {
    EXPECT_EQ(fetch_openrouter_hosts(*service_, id), (AiOpenrouterHosts{{}, false, F::model_not_found})) << id;
  }
  EXPECT_EQ(server_.request_count(), 0u);
}

TEST_F(OpenrouterHostList, MarksTheHostsThatKeepNoData) {
  server_.enqueue(json_reply(R"({"data": [{"model_id": "v/m 1", "tag": "groq/fp8"}, {"model_id": "v/x", "tag": "deep"}]})"));
  server_.enqueue(json_reply(R"({"data": {"endpoints": [
      {"tag": "deep/fp8", "provider_name": "Deep"}, {"tag": "deep/bf16", "provider_name": "Deep again"},
      {"tag": "groq"}, {"tag": "/x"}, {"provider_name": "no tag"}]}})"));
  EXPECT_EQ(fetch_openrouter_hosts(*service_, "v/m 1"),
            (AiOpenrouterHosts{{{"deep", "Deep", false}, {"groq", "groq", true}}, true, std::nullopt}));
  const auto asked = server_.requests();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].target, "/api/v1/endpoints/zdr");
  EXPECT_EQ(asked[1].target, "/api/v1/models/v/m%201/endpoints");
  for (const RecordedRequest& request : asked) {
    EXPECT_EQ(request.header("x-title"), "Vorin");
    EXPECT_EQ(request.header("authorization"), std::nullopt);
  }
}

TEST_F(OpenrouterHostList, GoOnWithoutTheRetentionListAndFailWithoutTheHostList) {
  server_.enqueue(json_reply("", 503));
  server_.enqueue(json_reply(R"({"data": {"endpoints": [{"tag": "groq"}]}})"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(fetch_openrouter_hosts(*service_, "v/m"), (AiOpenrouterHosts{{{"groq", "groq", false}}, false, std::nullopt}));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("[vorin] ai: ZDR list of OpenRouter failed: "), std::string::npos);

  server_.enqueue(json_reply(R"({"nodata": 1})"));  // a listing that was not obtained
  server_.enqueue(json_reply(R"({"data": {"endpoints": {}}})"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(fetch_openrouter_hosts(*service_, "v/m"), (AiOpenrouterHosts{{}, false, F::bad_response}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[vorin] ai: host list of an OpenRouter model failed: bad_response (unexpected host list)\n");

  server_.enqueue(json_reply(R"({"data": []})"));
  server_.enqueue(json_reply(R"({"error": {"code": 404}})", 404));
  testing::internal::CaptureStderr();
  const AiOpenrouterHosts missing = fetch_openrouter_hosts(*service_, "v/m");
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(missing.hosts.empty());
  EXPECT_FALSE(missing.zdr_known);
  EXPECT_TRUE(missing.failure);
}

TEST(OpenrouterRoutePrefs, FollowThePrivacyChoiceAndAPinForThatModelOnly) {
  const AiOpenrouterPin pin{"v/a", "groq", "Groq"};
  struct Case {
    const char* name;
    std::optional<AiOpenrouterRoute> route;
    AiModelRef model;
    std::optional<nlohmann::json> prefs;
  };
  const Case cases[] = {
      {"nothing stored is private", std::nullopt, {P::openrouter, "v/a"}, nlohmann::json{{"zdr", true}}},
      {"not private, no pin", AiOpenrouterRoute{false, std::nullopt}, {P::openrouter, "v/a"}, std::nullopt},
      {"pinned model, private", AiOpenrouterRoute{true, pin}, {P::openrouter, "v/a"},
       nlohmann::json{{"zdr", true}, {"order", {"groq"}}, {"allow_fallbacks", false}}},
      {"pinned model", AiOpenrouterRoute{false, pin}, {P::openrouter, "v/a"},
       nlohmann::json{{"order", {"groq"}}, {"allow_fallbacks", false}}},
      {"another model", AiOpenrouterRoute{false, pin}, {P::openrouter, "v/b"}, std::nullopt},
      {"another provider", std::nullopt, {P::openai, "v/a"}, std::nullopt},
  };
  for (const Case& c : cases) {
    AiFile settings;
    settings.openrouter = c.route;
    EXPECT_EQ(openrouter_route_prefs(c.model, settings), c.prefs) << c.name;
  }
}

}  // namespace
}  // namespace vorin::test
