#include "core/ai/openrouter_hosts.hpp"

#include <gtest/gtest.h>

#include "core/ai/model_limits.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

using json = nlohmann::json;
using P = AiProviderId;
using State = ReasoningSupport::State;

TEST(OpenrouterHosts, HostsOfAModelEachOnceWithTheirRetention) {
  const json reply = json::parse(R"({"data": {"id": "m", "endpoints": [
      {"tag": "deepinfra/fp8", "provider_name": "DeepInfra"}, {"tag": "deepinfra/bf16", "provider_name": "Other"},
      {"tag": "together", "provider_name": ""}, {"tag": "/x"}, {"tag": 5}, {}, "text",
      {"tag": "groq/a/b", "provider_name": 1}]}})");
  const auto without = parse_openrouter_endpoints(reply, std::nullopt);
  ASSERT_TRUE(without);
  EXPECT_EQ(*without, (std::vector<AiOpenrouterHost>{
                          {"deepinfra", "DeepInfra", false}, {"together", "together", false}, {"groq", "groq", false}}));
  const auto with = parse_openrouter_endpoints(reply, ZdrHostSet{"groq", "deep"});
  ASSERT_TRUE(with);
  EXPECT_EQ((*with)[0].zdr, false);
  EXPECT_EQ((*with)[2].zdr, true);

  for (const char* bad : {R"({"data": []})", R"({"data": {"endpoints": {}}})", R"({"endpoints": []})", "[]"}) {
    const auto parsed = parse_openrouter_endpoints(json::parse(bad), std::nullopt);
    ASSERT_FALSE(parsed) << bad;
    EXPECT_EQ(parsed.error(), (AiError{AiFailure::bad_response, "unexpected host list"}));
  }
  EXPECT_EQ(to_json_string(AiOpenrouterHosts{{(*with)[2]}, true, std::nullopt}),
            R"({"hosts":[{"host":"groq","label":"groq","zdr":true}],"zdr_known":true,"failure":null})");
  EXPECT_EQ(to_json_string(AiOpenrouterHosts{{}, false, AiFailure::model_not_found}),
            R"({"hosts":[],"zdr_known":false,"failure":"model_not_found"})");
}

TEST(OpenrouterHosts, RetentionListOfOneModel) {
  const json reply = json::parse(R"({"data": [
      {"model_id": "a/m", "tag": "groq/fp8"}, {"model_id": "a/m", "tag": "cerebras"}, {"model_id": "b/m", "tag": "x"},
      {"model_id": "a/m", "tag": "/y"}, {"model_id": "a/m"}, {"model_id": 1, "tag": "z"}, 7]})");
  EXPECT_EQ(zdr_hosts(reply, "a/m"), (ZdrHostSet{"cerebras", "groq"}));
  EXPECT_EQ(zdr_hosts(reply, "c/m"), ZdrHostSet{});
  EXPECT_EQ(zdr_hosts(json::parse(R"({"data": {}})"), "a/m"), std::nullopt);
  EXPECT_EQ(zdr_hosts(json::parse("null"), "a/m"), std::nullopt);
}

TEST(ModelLimits, ReasoningOutputLimitAndPricesOfEachModel) {
  const json openrouter = json::parse(R"({"data": [
      {"id": "a/r", "supported_parameters": ["reasoning"], "top_provider": {"max_completion_tokens": 64000},
       "pricing": {"prompt": "0.000002", "completion": 0.00001}},
      {"id": "a/f", "supported_parameters": ["tools"], "top_provider": {"max_completion_tokens": null},
       "pricing": {"prompt": "-1", "completion": "x"}},
      {"id": "a/n", "pricing": {"prompt": "1e999", "completion": "1"}},
      {"id": "a/s", "pricing": {"prompt": " 1", "completion": "1"}},
      {"id": "a/g", "pricing": {"prompt": -0.5, "completion": "0"}},
      {"name": "no id"}]})");
  auto limits = model_limits_of_reply(P::openrouter, openrouter);
  ASSERT_EQ(limits.size(), 5u);
  // Per token in the reply, per million tokens here.
  ASSERT_TRUE(limits[0].prices);
  EXPECT_NEAR(limits[0].prices->usd_in, 2, 1e-9);
  EXPECT_NEAR(limits[0].prices->usd_out, 10, 1e-9);
  limits[0].prices.reset();
  EXPECT_EQ(limits[0], (ModelLimits{"a/r", {State::any, false, {}}, true, 64000u}));
  EXPECT_EQ(limits[1], (ModelLimits{"a/f", {State::none, false, {}}, false, std::nullopt}));
  EXPECT_FALSE(limits[2].priced);  // not finite
  EXPECT_FALSE(limits[3].priced);  // not a number as a whole
  EXPECT_TRUE(limits[4].priced);    // a number, but below 0: no prices
  EXPECT_EQ(limits[4].prices, std::nullopt);

  const auto anthropic = model_limits_of_reply(P::anthropic, json::parse(R"({"data": [
      {"id": "claude-x", "max_tokens": 128000, "capabilities": {"effort": {"supported": false}}}, {"id": ""}]})"));
  EXPECT_EQ(anthropic, (std::vector<ModelLimits>{{"claude-x", {State::none, false, {}}, false, 128000u}}));

  const auto gemini = model_limits_of_reply(P::gemini, json::parse(R"({"models": [
      {"name": "models/gemini-2.5-pro", "outputTokenLimit": 65536}, {"name": "models/"}]})"));
  EXPECT_EQ(gemini, (std::vector<ModelLimits>{{"gemini-2.5-pro", {}, false, 65536u}}));

  for (const P provider : {P::openai, P::chatgpt, P::ollama, P::custom}) {
    EXPECT_TRUE(model_limits_of_reply(provider, json::parse(R"({"data": [{"id": "x"}], "models": [{"name": "x"}]})")).empty());
  }
  EXPECT_TRUE(model_limits_of_reply(P::anthropic, json::parse(R"({"data": "x"})")).empty());
}

TEST(ModelLimits, OllamaThinkingFromItsCapabilities) {
  EXPECT_EQ(ollama_thinking_capability(json::parse(R"({"capabilities": ["completion", "thinking"]})")),
            (ReasoningSupport{State::any, false, {}}));
  EXPECT_EQ(ollama_thinking_capability(json::parse(R"({"capabilities": ["completion"]})")),
            (ReasoningSupport{State::none, false, {}}));
  EXPECT_EQ(ollama_thinking_capability(json::parse(R"({"capabilities": "thinking"})")), ReasoningSupport{});
  EXPECT_EQ(ollama_thinking_capability(json::parse(R"({})")), ReasoningSupport{});
  EXPECT_EQ(ollama_thinking_capability(json::parse(R"([])")), ReasoningSupport{});
}

}  // namespace
}  // namespace vorin
