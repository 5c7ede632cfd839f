#include "core/ai/openrouter_key_flow.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/ai/signin_secrets.hpp"
#include "support/loopback_browser.hpp"
#include "support/scripted_http_server.hpp"

namespace vorin {
namespace {

using namespace std::chrono_literals;
using test::FakeBrowser;
using test::get_request;
using test::RawExchange;
using test::ScriptedHttpServer;
using test::ScriptedResponse;
using test::url_query_value;

using test::callback_target;
const std::string& not_found = test::listener_not_found;
const std::string& unknown_signin = test::listener_unknown_signin;

// The browser a writer would use: an icon request, a stale tab's redirect,
// then the redirect of this sign-in.
FakeBrowser::Script writer_returns(std::string code = "c%2F1", bool with_state = true) {
  return [code, with_state](const std::string& url) {
    const std::string state = url_query_value(url, "state");
    return std::vector<RawExchange>{
        RawExchange{get_request("/favicon.ico")},
        RawExchange{get_request(callback_target(url, "?state=stale&code=old"))},
        RawExchange{get_request(callback_target(url, "?code=" + code + (with_state ? "&state=" + state : "")))},
    };
  };
}

struct Flow {
  ScriptedHttpServer provider;
  AiHttp http;
  FakeBrowser browser;
  std::vector<std::string> stored;
  Status store_answer;
  std::atomic<bool> cancel{false};
  bool browser_fails = false;

  explicit Flow(FakeBrowser::Script script = writer_returns()) : browser(std::move(script)) {
    AiProviderOrigins origins;
    origins.openrouter = "http://127.0.0.1:" + std::to_string(provider.port());
    AiHttpLimits limits;
    limits.connect = 2s;
    limits.sign_in_wait = 20s;
    http = MUST(ai_http_new(origins, limits, false));
  }

  AiSigninEnd run() {
    OpenrouterSigninSeams seams;
    seams.browser.http = &http;
    seams.browser.open_url = [this](std::string_view url) -> Status {
      if (browser_fails) return AppError::not_found("no opener");
      browser.open(std::string(url));
      return {};
    };
    seams.store_key = [this](std::string_view key) -> Status {
      if (!store_answer) return store_answer;
      stored.emplace_back(key);
      return {};
    };
    return openrouter_key_flow(seams, cancel);
  }
};

TEST(OpenrouterKeyFlow, ExchangesTheRedirectsCodeForAKeyAndStoresIt) {
  Flow flow;
  flow.provider.enqueue(ScriptedResponse::ok(R"({"key":"sk-or-v1-abc","user_id":"u"})", "application/json"));
  const AiSigninEnd end = flow.run();
  ASSERT_TRUE(end.ok()) << *end.error().detail;
  EXPECT_EQ(flow.stored, std::vector<std::string>{"sk-or-v1-abc"});

  const std::string url = flow.browser.opened().at(0);
  const std::string state = url_query_value(url, "state");
  const std::string challenge = url_query_value(url, "code_challenge");
  const std::uint16_t port = test::port_of(url_query_value(url, "callback_url"));
  EXPECT_EQ(state.size(), 43u);
  EXPECT_EQ(url, flow.http.origins.openrouter + "/auth?callback_url=http%3A%2F%2Flocalhost%3A" +
                     std::to_string(port) + "%2Fauth%2Fcallback&code_challenge=" + challenge +
                     "&code_challenge_method=S256&state=" + state);
  const std::vector<std::string> answers = flow.browser.answers();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0], not_found);
  EXPECT_EQ(answers[1], unknown_signin);
  EXPECT_EQ(answers[2].substr(0, 17), "HTTP/1.1 200 OK\r\n");

  ASSERT_EQ(flow.provider.request_count(), 1u);
  const test::RecordedRequest exchange = flow.provider.requests()[0];
  EXPECT_EQ(exchange.method, "POST");
  EXPECT_EQ(exchange.target, "/api/v1/auth/keys");
  EXPECT_EQ(exchange.header("authorization"), std::nullopt);
  const nlohmann::json body = nlohmann::json::parse(exchange.body);
  EXPECT_EQ(body["code"], "c/1");
  EXPECT_EQ(body["code_challenge_method"], "S256");
  const std::string verifier = body["code_verifier"];
  EXPECT_EQ(verifier.size(), 86u);
  EXPECT_EQ(pkce_challenge(verifier), challenge);
}

TEST(OpenrouterKeyFlow, ARedirectWithoutStateIsAccepted) {
  Flow flow(writer_returns("k", false));
  flow.provider.enqueue(ScriptedResponse::ok(R"({"key":"sk-or-1"})", "application/json"));
  ASSERT_TRUE(flow.run().ok());
  EXPECT_EQ(flow.stored, std::vector<std::string>{"sk-or-1"});
}

std::string key_answer_of_size(std::size_t size) {
  const std::string head = R"({"key":"sk-or-big","pad":")";
  return head + std::string(size - head.size() - 2, 'x') + "\"}";
}

TEST(OpenrouterKeyFlow, WhatTheExchangeAnswersDecidesTheEnd) {
  struct Case {
    const char* name;
    ScriptedResponse answer;
    std::optional<AiError> failure;  // none: the key is stored
  };
  ScriptedResponse forbidden = ScriptedResponse::ok(R"({"error":{"code":400,"message":"bad code"}})");
  forbidden.status = 403;
  forbidden.reason = "Forbidden";
  ScriptedResponse server_error = ScriptedResponse::with_status(500);
  const Case cases[] = {
      {"exactly at the cap", ScriptedResponse::ok(key_answer_of_size(65536)), std::nullopt},
      {"one byte past the cap", ScriptedResponse::ok(key_answer_of_size(65537)),
       ai_error(AiFailure::bad_response, "the answer is too large")},
      {"not JSON", ScriptedResponse::ok("<html>"), ai_error(AiFailure::bad_response, "no key")},
      {"no key member", ScriptedResponse::ok(R"({"token":"x"})"), ai_error(AiFailure::bad_response, "no key")},
      {"a key that is no text", ScriptedResponse::ok(R"({"key":7})"), ai_error(AiFailure::bad_response, "no key")},
  };
  for (const Case& c : cases) {
    Flow flow;
    flow.provider.enqueue(c.answer);
    const AiSigninEnd end = flow.run();
    if (!c.failure) {
      EXPECT_TRUE(end.ok()) << c.name;
      EXPECT_EQ(flow.stored, std::vector<std::string>{"sk-or-big"}) << c.name;
    } else {
      ASSERT_FALSE(end.ok()) << c.name;
      EXPECT_EQ(end.error(), *c.failure) << c.name;
      EXPECT_TRUE(flow.stored.empty()) << c.name;
    }
  }
  for (ScriptedResponse refusal : {forbidden, server_error}) {
    Flow flow;
    flow.provider.enqueue(refusal);
    const AiSigninEnd end = flow.run();
    ASSERT_FALSE(end.ok());
    EXPECT_EQ(end.error().failure, refusal.status == 403 ? AiFailure::auth_failed : AiFailure::unavailable);
    EXPECT_EQ(end.error().detail.value_or("").substr(0, 8), "HTTP " + std::to_string(refusal.status));
    EXPECT_TRUE(flow.stored.empty());
  }
}

TEST(OpenrouterKeyFlow, FailuresBeforeTheExchange) {
  {  // the writer refused: the redirect has an empty code
    Flow flow(writer_returns(""));
    EXPECT_EQ(flow.run().error(), ai_error(AiFailure::denied));
    EXPECT_EQ(flow.provider.request_count(), 0u);
  }
  {
    Flow flow;
    flow.browser_fails = true;
    EXPECT_EQ(flow.run().error(), ai_error(AiFailure::unavailable, "no browser"));
  }
  {  // a key the store refuses
    Flow flow;
    flow.provider.enqueue(ScriptedResponse::ok(R"({"key":"sk or"})"));
    flow.store_answer = AppError::invalid("the key holds a space");
    EXPECT_EQ(flow.run().error(), ai_error(AiFailure::bad_response, "unusable key"));
    EXPECT_TRUE(flow.stored.empty());
  }
}

TEST(OpenrouterKeyFlow, CancelEndsTheWaitForTheBrowser) {
  Flow flow([](const std::string&) { return std::vector<RawExchange>{RawExchange{get_request("/favicon.ico")}}; });
  std::thread canceller([&] {
    std::this_thread::sleep_for(100ms);
    flow.cancel = true;
  });
  const auto start = std::chrono::steady_clock::now();
  const AiSigninEnd end = flow.run();
  canceller.join();
  EXPECT_EQ(end.error(), ai_error(AiFailure::cancelled));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);  // the wait's own deadline is 20 s away
  EXPECT_EQ(flow.provider.request_count(), 0u);
  const std::vector<std::string> answers = flow.browser.answers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], not_found);
}

TEST(OpenrouterKeyFlow, TheWaitEndsAtItsLimit) {
  Flow flow([](const std::string&) { return std::vector<RawExchange>{}; });
  flow.http.limits.sign_in_wait = 100ms;
  EXPECT_EQ(flow.run().error(), ai_error(AiFailure::timeout));
  EXPECT_EQ(flow.provider.request_count(), 0u);
}

TEST(OpenrouterKeyFlow, ACancelSetBeforeTheStartEndsItAtOnce) {
  Flow flow;
  flow.cancel = true;
  EXPECT_EQ(flow.run().error(), ai_error(AiFailure::cancelled));
  EXPECT_TRUE(flow.browser.opened().empty());
}

TEST(BrowserSignin, OnlyOpenRouterAndChatgptSignInThroughTheBrowser) {
  EXPECT_TRUE(check_browser_signin_provider(AiProviderId::openrouter).ok());
  EXPECT_TRUE(check_browser_signin_provider(AiProviderId::chatgpt).ok());
  const Status gemini = check_browser_signin_provider(AiProviderId::gemini);
  ASSERT_FALSE(gemini.ok());
  EXPECT_EQ(gemini.error().kind(), ErrorKind::Invalid);
  EXPECT_EQ(gemini.error().message(), "gemini has no browser sign-in");
  for (const AiProviderId other : {AiProviderId::anthropic, AiProviderId::openai, AiProviderId::ollama,
                                   AiProviderId::custom}) {
    EXPECT_FALSE(check_browser_signin_provider(other).ok());
  }
}

}  // namespace
}  // namespace vorin
