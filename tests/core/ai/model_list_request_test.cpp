/*
 * Checks the HTTP requests that ask a provider for its models: the address, the credential headers
 * and the absence of a body. The requests are built and compared but not sent, so the tests need
 * no network. Built-in providers take their host from a set of origins that the tests replace,
 * Ollama takes a base address, and a custom provider takes its saved endpoint, whose format
 * decides the path and the headers. Further tests cover key logging, a missing endpoint and the
 * two OpenRouter lists that are asked for without a key.
 */
#include "core/ai/model_list_request.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/ai/ai_request.hpp"

namespace vorin {
namespace {

using P = AiProviderId;
using F = AiEndpointFormat;

// The four API hosts differ, so a request built from the wrong origin shows up in its URL. The
// last two are the sign-in origins, which no list request here should use.
AiProviderOrigins test_origins() {
  return {"https://anthropic.test", "https://openai.test", "https://gemini.test", "https://openrouter.test",
          "https://signin.test",    "https://signin.test"};
}

TEST(ModelListRequest, EachProvidersUrlAndCredentialHeaders) {
  struct Case {
    P provider;
    std::optional<AiCustomEndpoint> endpoint;
    std::string key;
    std::string url;
    AiHeaderList headers;
  };
  const AiCustomEndpoint chat{"e1", "http://127.0.0.1:8080/v1", F::openai_chat, true};
  const AiCustomEndpoint messages{"e2", "https://llm.example/p", F::anthropic_messages, false};
  const std::vector<Case> cases = {
      {P::anthropic, std::nullopt, "sk-a", "https://anthropic.test/v1/models",
       {{"x-api-key", "sk-a"}, {"anthropic-version", "2023-06-01"}}},
      {P::openai, std::nullopt, "sk-o", "https://openai.test/v1/models", {{"authorization", "Bearer sk-o"}}},
      {P::gemini, std::nullopt, "g-k", "https://gemini.test/v1beta/models?pageSize=1000", {{"x-goog-api-key", "g-k"}}},
      {P::openrouter, std::nullopt, "or-k", "https://openrouter.test/api/v1/models",
       {{"authorization", "Bearer or-k"}, {"x-title", "Vorin"}}},
      // The ChatGPT account lists its models at the OpenAI origin.
      {P::chatgpt, std::nullopt, "token", "https://openai.test/v1/models", {{"authorization", "Bearer token"}}},
      {P::ollama, std::nullopt, "", "http://127.0.0.1:11434/api/tags", {}},
      {P::custom, chat, "", "http://127.0.0.1:8080/v1/models", {}},
      {P::custom, chat, "ck", "http://127.0.0.1:8080/v1/models", {{"authorization", "Bearer ck"}}},
      {P::custom, messages, "", "https://llm.example/p/v1/models?limit=1000", {{"anthropic-version", "2023-06-01"}}},
      {P::custom, messages, "mk", "https://llm.example/p/v1/models?limit=1000",
       {{"anthropic-version", "2023-06-01"}, {"authorization", "Bearer mk"}, {"x-api-key", "mk"}}},
  };
  // An empty key adds no credential header at all, rather than a "Bearer " with nothing after it.
  // With a key, a custom endpoint in the messages format gets it twice, as a bearer token and as
  // x-api-key, while the chat format gets the bearer token alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url + " key " + c.key);
    const AiHttpRequest request =
        model_list_request(c.provider, test_origins(), c.key, "http://127.0.0.1:11434", c.endpoint);
    EXPECT_EQ(request.url, c.url);
    EXPECT_EQ(request.headers, c.headers);
    // A model list is a plain GET, and the monostate alternative stands for a request without a
    // body.
    EXPECT_FALSE(request.post);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(request.body));
  }
}

TEST(ModelListRequest, BuildingARequestLogsNothingOfTheKey) {
  const std::string key = "sk-secret-4711";
  // Passed for every provider in the loop, though it is the custom one that cannot do without it:
  // a custom request with no endpoint ends the process.
  const AiCustomEndpoint endpoint{"e", "http://127.0.0.1:8080", F::anthropic_messages, true};
  testing::internal::CaptureStderr();
  for (const P provider : {P::anthropic, P::openai, P::gemini, P::openrouter, P::chatgpt, P::ollama, P::custom}) {
    (void)model_list_request(provider, test_origins(), key, "http://127.0.0.1:11434", endpoint);
  }
  // Reading the text also ends the capture, which has to happen before the check so that a failure
  // message reaches the real stderr.
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_EQ(logged.find(key), std::string::npos) << logged;
}

TEST(ModelListRequestDeathTest, CustomWithoutASavedEndpointIsAProgrammingError) {
  // The call runs in a child process that must die, and the text is matched against what that
  // child wrote to stderr. Rewording the message in the check therefore breaks this test.
  EXPECT_DEATH((void)model_list_request(P::custom, test_origins(), "k", "http://127.0.0.1:11434", std::nullopt),
               "the caller checked an endpoint is saved");
}

TEST(ModelListRequest, CustomAuthHeadersAddNothingWithoutAKey) {
  struct Case {
    F format;
    std::string key;
    AiHeaderList headers;
  };
  const std::vector<Case> cases = {
      {F::openai_chat, "", {{"accept", "x"}}},
      {F::anthropic_messages, "", {{"accept", "x"}}},
      {F::openai_chat, "k", {{"accept", "x"}, {"authorization", "Bearer k"}}},
      {F::anthropic_messages, "k", {{"accept", "x"}, {"authorization", "Bearer k"}, {"x-api-key", "k"}}},
  };
  for (const Case& c : cases) {
    AiHttpRequest request;
    // The request starts with a header of its own, to show that credentials are added to the list
    // and do not replace it.
    request.headers = {{"accept", "x"}};
    custom_auth_headers(request, c.format, c.key);
    EXPECT_EQ(request.headers, c.headers) << c.key;
  }
}

TEST(ModelListRequest, CustomModelsUrlPerFormat) {
  EXPECT_EQ(custom_models_url(F::openai_chat, "http://h/v1"), "http://h/v1/models");
  EXPECT_EQ(custom_models_url(F::anthropic_messages, "http://h"), "http://h/v1/models?limit=1000");
}

TEST(ModelListRequest, OpenrouterHostListsCarryNoCredential) {
  // The function is given no key, so the title header is the whole list.
  const AiHttpRequest zdr = openrouter_zdr_request(test_origins());
  EXPECT_EQ(zdr.url, "https://openrouter.test/api/v1/endpoints/zdr");
  EXPECT_EQ(zdr.headers, (AiHeaderList{{"x-title", "Vorin"}}));
  EXPECT_FALSE(zdr.post);

  struct Case {
    const char* model;
    const char* path;
  };
  // Slashes in a model id stay as path separators, and empty segments are kept, so "a//b/" gives
  // two double slashes. Other special characters are percent-encoded: an unencoded "?" or "#"
  // would end the path early, and /endpoints would land in the query or the fragment.
  const std::vector<Case> cases = {
      {"openai/gpt-5:free", "/api/v1/models/openai/gpt-5%3Afree/endpoints"},
      {"vendor/a b/c", "/api/v1/models/vendor/a%20b/c/endpoints"},
      {"x?y#z", "/api/v1/models/x%3Fy%23z/endpoints"},
      {"a//b/", "/api/v1/models/a//b//endpoints"},
      {"", "/api/v1/models//endpoints"},
  };
  for (const Case& c : cases) {
    const AiHttpRequest request = openrouter_endpoints_request(test_origins(), c.model);
    EXPECT_EQ(request.url, std::string("https://openrouter.test") + c.path) << c.model;
    EXPECT_EQ(request.headers, (AiHeaderList{{"x-title", "Vorin"}}));
  }
}

TEST(ModelListRequest, BuiltInOriginsAreHttpsHostsWithoutAPath) {
  const AiProviderOrigins origins = ai_provider_origins();
  for (const std::string& origin : {origins.anthropic, origins.openai, origins.gemini, origins.openrouter,
                                    origins.chatgpt_signin, origins.chatgpt_issuer}) {
    EXPECT_TRUE(origin.starts_with("https://")) << origin;
    EXPECT_EQ(origin.find('/', 8), std::string::npos) << origin;
  }
}

}  // namespace
}  // namespace vorin
