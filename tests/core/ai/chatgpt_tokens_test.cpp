/*
 * Tests how chatgpt_credential hands out an access token, from the cache or by a refresh, and how
 * chatgpt_sign_out ends an account. Account holds a scripted token service, the cache and the
 * stored state, and its seams record what the code under test saves, deletes or forgets. A
 * credential call checks the account first, then the cache, and only then spends the refresh
 * token. Time stands still within each Account, so the 300-second margin can be tested to the
 * second.
 */
#include "core/ai/chatgpt_tokens.hpp"

#include <gtest/gtest.h>

#include <future>

#include "support/scripted_http_server.hpp"

namespace vorin {
namespace {

using namespace std::chrono_literals;
using test::ScriptedResponse;
using Clock = std::chrono::steady_clock;

ScriptedResponse answer(int status, std::string body) {
  ScriptedResponse response = ScriptedResponse::ok(std::move(body), "application/json");
  response.status = status;
  response.reason = status == 200 ? "OK" : "Refused";
  return response;
}

// Starts as a signed-in account with plan usage and a stored refresh token, so a test arranges
// only what differs. The seams point back into this object, so it must outlive every call made
// with them.
struct Account {
  test::ScriptedHttpServer service;
  AiHttp http;
  ChatgptTokenCache cache;
  std::optional<ChatgptPrior> saved = ChatgptPrior{"client-7", true, true};
  // Kept as a Result so that a test can tell three cases apart: a token, no token, and a store
  // that could not be read.
  Result<std::optional<std::string>> refresh_token = std::optional<std::string>("rt-1");
  std::vector<std::string> stored_tokens, deleted_tokens;
  std::vector<bool> plan_usages;
  int forgotten_accounts = 0, forgotten_caches = 0;
  std::atomic<bool> cancel{false};
  const Clock::time_point now = Clock::now();
  bool available = true;

  Account() {
    AiProviderOrigins origins;
    origins.chatgpt_signin = "http://127.0.0.1:" + std::to_string(service.port());
    AiHttpLimits limits;
    limits.connect = 2s;
    http = MUST(ai_http_new(origins, limits, false));
  }

  // Builds new seams for each call. The available flag is copied at that moment, while the lambdas
  // read the members when they run, so later changes to the saved state are seen.
  ChatgptTokenSeams seams() {
    ChatgptTokenSeams seams;
    seams.http = &http;
    seams.cache = &cache;
    seams.available = available;
    seams.saved_account = [this]() -> Result<std::optional<ChatgptPrior>> { return saved; };
    seams.read_refresh_token = [this](std::string_view client) -> Result<std::optional<std::string>> {
      // Checked inside the seam, so every read of the refresh token in these tests also proves
      // that the saved client id was passed on.
      EXPECT_EQ(client, "client-7");
      return refresh_token;
    };
    seams.store_refresh_token = [this](std::string_view, std::string_view token) -> Status {
      stored_tokens.emplace_back(token);
      return {};
    };
    seams.delete_refresh_token = [this](std::string_view client) -> Status {
      deleted_tokens.emplace_back(client);
      return AppError::io("keyring", OsError::custom("gone"));  // ignored
    };
    seams.save_plan_usage = [this](bool plan) -> Status {
      plan_usages.push_back(plan);
      return {};
    };
    seams.forget_account = [this]() -> Status {
      ++forgotten_accounts;
      saved->has_sub = false;  // the client id stays
      return {};
    };
    seams.forget_caches = [this] { ++forgotten_caches; };
    seams.now = [this] { return now; };
    return seams;
  }

  // With for_plan_usage set, a token alone is not enough: the account must also have plan usage,
  // both before and after a refresh.
  AiResult<std::string> credential(bool for_plan_usage = false) {
    return chatgpt_credential(seams(), for_plan_usage, cancel);
  }
};

// These failures are decided from local state, so the service must see no request. Missing plan
// usage matters only when it is asked for, and a store that cannot be read is reported as
// unavailable, not as signed out.
TEST(ChatgptCredential, BeforeAnyRefresh) {
  struct Case {
    const char* name;
    std::function<void(Account&)> arrange;
    bool for_plan_usage;
    AiError failure;
  };
  const Case cases[] = {
      {"switched off", [](Account& a) { a.available = false; }, false, ai_error(AiFailure::not_available_yet)},
      {"no account", [](Account& a) { a.saved.reset(); }, false, ai_error(AiFailure::no_credentials)},
      {"signed out", [](Account& a) { a.saved->has_sub = false; }, false, ai_error(AiFailure::no_credentials)},
      {"no plan", [](Account& a) { a.saved->plan_usage = false; }, true, ai_error(AiFailure::plan_usage_disabled)},
      {"no refresh token", [](Account& a) { a.refresh_token = std::optional<std::string>(); }, false,
       ai_error(AiFailure::no_credentials)},
      {"store unreadable", [](Account& a) { a.refresh_token = AppError::busy("keyring"); }, false,
       ai_error(AiFailure::unavailable, "busy")},
  };
  for (const Case& c : cases) {
    Account account;
    c.arrange(account);
    EXPECT_EQ(account.credential(c.for_plan_usage).error(), c.failure) << c.name;
    EXPECT_EQ(account.service.request_count(), 0u) << c.name;
  }
}

TEST(ChatgptCredential, ACachedTokenIsUsedWhileMoreThan300SecondsRemain) {
  Account account;
  // 301 seconds left is just above the margin, so the cached token is returned and nothing is
  // sent.
  cache_chatgpt_token(account.cache, "cached", account.now + 301s);
  EXPECT_EQ(*account.credential(), "cached");
  EXPECT_EQ(account.service.request_count(), 0u);

  // At exactly 300 seconds the token no longer counts as usable, and the call has to refresh.
  cache_chatgpt_token(account.cache, "cached", account.now + 300s);
  account.service.enqueue(answer(200, R"({"access_token":"fresh","refresh_token":"rt-2","expires_in":600})"));
  EXPECT_EQ(*account.credential(), "fresh");
  ASSERT_EQ(account.service.request_count(), 1u);
  const test::RecordedRequest request = account.service.requests()[0];
  EXPECT_EQ(request.target, "/api/accounts/oauth/token");
  EXPECT_EQ(request.body, "grant_type=refresh_token&refresh_token=rt-1&client_id=client-7");
  // The answer brought a new refresh token, which must be saved: the next refresh has to send
  // rt-2, not rt-1.
  EXPECT_EQ(account.stored_tokens, std::vector<std::string>{"rt-2"});
  // The new token lives 600 seconds. At 299 it has 301 left and is still given out; at 300 it has
  // exactly 300 left and is not.
  EXPECT_EQ(cached_access_token(account.cache, account.now + 299s), "fresh");
  EXPECT_EQ(cached_access_token(account.cache, account.now + 300s), std::nullopt);
  EXPECT_TRUE(account.plan_usages.empty());  // no scope in the answer
}

TEST(ChatgptCredential, TheRefreshAnswersScopeAndLifetime) {
  {
    Account account;
    account.service.enqueue(answer(200, R"({"access_token":"a","scope":"openid chatgpt.tokens.use.direct"})"));
    EXPECT_EQ(*account.credential(true), "a");
    EXPECT_EQ(account.plan_usages, std::vector<bool>{true});
    // Without expires_in the token is taken to live 3600 seconds: 3600 - 3299 leaves 301, and one
    // second later the margin is reached.
    EXPECT_EQ(cached_access_token(account.cache, account.now + 3299s), "a");  // an hour, less the margin
    EXPECT_EQ(cached_access_token(account.cache, account.now + 3300s), std::nullopt);
    // No refresh token came with the answer, so the stored one stays and nothing may be written
    // over it.
    EXPECT_TRUE(account.stored_tokens.empty());
  }
  {
    Account account;
    account.service.enqueue(answer(200, R"({"access_token":"a","scope":"openid"})"));
    // The refresh itself worked, but its scope lacks the plan. The loss is saved and this caller
    // is refused.
    EXPECT_EQ(account.credential(true).error(), ai_error(AiFailure::plan_usage_disabled));
    EXPECT_EQ(account.plan_usages, std::vector<bool>{false});
    EXPECT_EQ(*account.credential(false), "a");  // a model list still gets the token
    // Still one request: the token was cached before the plan check failed, so the second call
    // takes it from there.
    EXPECT_EQ(account.service.request_count(), 1u);
  }
}

// Separates a sign-in that is over from one that may work later. Only invalid_grant and
// refresh_token_reused forget the account; the other refusals, outages and unreadable answers
// leave it alone. The code is found both as a plain error text and inside an error object.
TEST(ChatgptCredential, RefusedRefreshes) {
  struct Case {
    ScriptedResponse response;
    AiError failure;
    bool forgets;
  };
  const Case cases[] = {
      {answer(400, R"({"error":"invalid_grant"})"), ai_error(AiFailure::signin_expired, "invalid_grant"), true},
      {answer(401, R"({"error":{"code":"refresh_token_reused"}})"),
       ai_error(AiFailure::signin_expired, "refresh_token_reused"), true},
      {answer(503, "busy"), ai_error(AiFailure::unavailable, "HTTP 503"), false},
      {answer(401, R"({"error":{"code":"bad_client"}})"), ai_error(AiFailure::auth_failed, "HTTP 401 bad_client"), false},
      {answer(403, "<html>"), ai_error(AiFailure::auth_failed, "HTTP 403 "), false},
      {answer(200, "<html>"), ai_error(AiFailure::bad_response, "token answer"), false},
      {answer(200, R"({"access_token":""})"), ai_error(AiFailure::bad_response, "no access token"), false},
  };
  for (const Case& c : cases) {
    Account account;
    // Ten seconds is within the margin, so the refresh is forced while there is still an old token
    // in the cache that must be dropped.
    cache_chatgpt_token(account.cache, "stale", account.now + 10s);
    account.service.enqueue(c.response);
    EXPECT_EQ(account.credential().error(), c.failure) << c.response.body[0].bytes;
    EXPECT_EQ(account.forgotten_accounts, c.forgets ? 1 : 0) << c.response.body[0].bytes;
    EXPECT_EQ(account.deleted_tokens.size(), c.forgets ? 1u : 0u);
    EXPECT_EQ(account.forgotten_caches, c.forgets ? 1 : 0);
    // The client id outlives the sign-in, so a later sign-in can send it again and need not
    // register. The delete seam returns an error here, and the remaining steps must run all the
    // same.
    if (c.forgets) {
      EXPECT_EQ(account.deleted_tokens[0], "client-7");
      EXPECT_EQ(account.saved->client_id, "client-7");
      EXPECT_FALSE(account.cache.token);
    }
  }
}

// Four threads ask while one slow answer is on its way. A refresh token may be refused if it is
// used twice, so the callers have to wait for the first refresh and take its result; the request
// count proves it.
TEST(ChatgptCredential, CallersAtOnceShareOneRefresh) {
  Account account;
  ScriptedResponse slow = answer(200, R"({"access_token":"shared"})");
  slow.delay = 150ms;
  account.service.enqueue(slow);
  std::vector<std::future<AiResult<std::string>>> calls;
  // The async policy forces real threads. The futures are declared after the account, so they are
  // destroyed first, and their destructors wait for calls that still use it.
  for (int i = 0; i < 4; ++i) calls.push_back(std::async(std::launch::async, [&] { return account.credential(); }));
  for (auto& call : calls) EXPECT_EQ(*call.get(), "shared");
  EXPECT_EQ(account.service.request_count(), 1u);
}

// The result says only whether the service confirmed the revocation: status 200 with an empty body
// or an empty object, spaces around it allowed. The local cleanup does not depend on it.
TEST(ChatgptSignOut, RevokesWhatIsStoredAndForgetsTheSignInWhateverHappens) {
  struct Case {
    const char* name;
    std::function<void(Account&)> arrange;
    bool revoked;
    std::size_t requests;
  };
  const Case cases[] = {
      {"confirmed", [](Account& a) { a.service.enqueue(answer(200, " {} \n")); }, true, 1},
      {"empty answer", [](Account& a) { a.service.enqueue(answer(200, "")); }, true, 1},
      {"another body", [](Account& a) { a.service.enqueue(answer(200, R"({"ok":true})")); }, false, 1},
      {"refused", [](Account& a) { a.service.enqueue(answer(400, "{}")); }, false, 1},
      {"no account", [](Account& a) { a.saved.reset(); }, false, 0},
      {"no token", [](Account& a) { a.refresh_token = std::optional<std::string>(); }, false, 0},
  };
  for (const Case& c : cases) {
    Account account;
    c.arrange(account);
    // Good for an hour, so an empty cache afterwards can only come from the sign-out and not from
    // expiry.
    cache_chatgpt_token(account.cache, "a", account.now + 1h);
    EXPECT_EQ(chatgpt_sign_out(account.seams(), account.cancel), c.revoked) << c.name;
    ASSERT_EQ(account.service.request_count(), c.requests) << c.name;
    if (c.requests == 1) {
      EXPECT_EQ(account.service.requests()[0].target, "/api/accounts/oauth/revoke");
      // The refresh token is the one revoked, even though an access token is cached as well.
      EXPECT_EQ(account.service.requests()[0].body, "token=rt-1&token_type_hint=refresh_token&client_id=client-7");
    }
    EXPECT_FALSE(account.cache.token) << c.name;
    EXPECT_EQ(account.forgotten_accounts, 1) << c.name;
    EXPECT_EQ(account.forgotten_caches, 1) << c.name;
  }
}

}  // namespace
}  // namespace vorin
