/*
 * Runs chatgpt_sign_in from start to end against fakes: a scripted HTTP server plays the token and
 * key endpoints, and a fake browser answers the opened URL with requests to the loopback callback.
 * A test sets the script, the prior account or a flag on SignIn, calls run, and then reads what
 * the seams recorded. The ID token is built only once the URL is known, because it must carry the
 * nonce from that URL. Token and key set come from one shared RSA key, so a signature holds unless
 * a case breaks it. Both clocks are fixed, which lets expiry limits be compared exactly.
 */
#include "core/ai/chatgpt_sign_in.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/ai/signin_secrets.hpp"
#include "platform/encoding/base64.hpp"
#include "support/loopback_browser.hpp"
#include "support/scripted_http_server.hpp"
#include "support/throwaway_rsa_key.hpp"

namespace vorin {
namespace {

using namespace std::chrono_literals;
using test::get_request;
using test::RawExchange;
using test::ScriptedResponse;
using test::url_query_value;
using Json = nlohmann::json;

// The wall clock that token expiry is checked against. The default exp lies 60 seconds after it,
// and a case with exp equal to it must already count as expired.
constexpr std::uint64_t now_unix = 1800000000;

// Made once on first use and kept for the whole run. id_token signs with it and key_set publishes
// its public half, so both must go on using the same key.
const test::ThrowawayRsaKey& signing_key() {
  static const test::ThrowawayRsaKey key = test::make_throwaway_rsa_key(2048);
  return key;
}

std::string part(const Json& value) { return base64url_encode(value.dump()); }

// Builds a compact JWT: the signature covers the encoded header and claims joined by a dot, not
// the raw JSON. Changes to either must therefore be made before this call if the signature is to
// stay valid.
std::string id_token(const Json& header, const Json& claims) {
  const std::string signed_text = part(header) + "." + part(claims);
  return signed_text + "." + base64url_encode(signing_key().sign(signed_text));
}

// The order matters, since tests change entries by index: 0 is an EC key, 1 a foreign RSA key and
// 2 the real one. The EC key shares the id k1 with the real key, so a lookup by id alone would
// stop at the wrong entry; the key type has to match too.
Json key_set() {
  return Json{{"keys",
               Json::array({Json{{"kty", "EC"}, {"kid", "k1"}},
                            Json{{"kty", "RSA"}, {"kid", "other"}, {"n", "AQAB"}, {"e", "AQAB"}},
                            Json{{"kty", "RSA"},
                                 {"kid", "k1"},
                                 {"n", base64url_encode(signing_key().modulus)},
                                 {"e", base64url_encode(signing_key().exponent)}}})}};
}

// What one sign-in's fakes do: the callback the browser comes back with,
// the token answer, the ID token in it and the key set.
struct Script {
  // Appended to the callback query after the state, so it starts with an ampersand. The code holds
  // an encoded slash, which shows that it is decoded on arrival and encoded again in the token
  // request.
  std::string callback_extra = "&code=the%2Fcode&client_id=client-7&scope=openid";
  bool with_state = true;
  // Applied before the token is signed, so a changed claim still has a good signature and reaches
  // the check meant for it.
  std::function<void(Json& header, Json& claims)> token_change;
  // Applied after the ID token has been signed and put in the answer, so it can drop fields or
  // edit the finished token.
  std::function<void(Json& tokens)> answer_change;
  int token_status = 200;
  std::string token_body;  // set: answered instead of the tokens
  Json jwks = key_set();
  bool answer_tokens = true;
};

// Holds the fakes and the records of one sign-in. The browser and the seams keep a pointer to this
// object, so it has to stay where it was built while run is going on.
struct SignIn {
  test::ScriptedHttpServer service;
  AiHttp http;
  Script script;
  test::FakeBrowser browser{[this](const std::string& url) { return browse(url); }};
  std::optional<ChatgptPrior> prior;
  std::atomic<bool> cancel{false};
  bool available = true;
  // Counts the reads of the saved account, so that a test can prove a switched-off sign-in did not
  // even look.
  int saved_reads = 0;
  std::vector<std::pair<std::string, std::string>> refresh_tokens;
  std::vector<ChatgptAccount> accounts;
  std::optional<std::pair<std::string, std::chrono::steady_clock::time_point>> access;
  // Taken once so that an expected expiry is an exact sum, such as fixed_now + 1200s, and not a
  // range.
  const std::chrono::steady_clock::time_point fixed_now = std::chrono::steady_clock::now();

  SignIn() {
    AiProviderOrigins origins;
    origins.chatgpt_signin = "http://127.0.0.1:" + std::to_string(service.port());
    origins.chatgpt_issuer = "https://issuer.test";
    origins.openai = "https://api.test";
    AiHttpLimits limits;
    limits.connect = 2s;
    // Long enough that a slow machine does not end the wait early. The cancel test has to finish
    // through its flag, as this limit would give another outcome much later.
    limits.sign_in_wait = 20s;
    http = MUST(ai_http_new(origins, limits, false));
    // The callback port is known only from the redirect address inside the opened URL, so it is
    // read from there each time.
    browser.port = [](const std::string& url) { return test::port_of(url_query_value(url, "redirect_uri")); };
  }

  // Prepares the service's answers and returns the requests the browser will send. Doing it here,
  // with the URL in hand, lets the ID token carry the right nonce and the callback the right
  // state.
  std::vector<RawExchange> browse(const std::string& url) {
    const std::string state = url_query_value(url, "state");
    Json header{{"alg", "RS256"}, {"kid", "k1"}, {"typ", "JWT"}};
    Json claims{{"iss", "https://issuer.test"}, {"aud", "client-7"}, {"exp", now_unix + 60},
                {"nonce", url_query_value(url, "nonce")}, {"sub", "user-1"}, {"email", "a@b.test"}};
    if (script.token_change) script.token_change(header, claims);
    Json tokens{{"access_token", "at-1"}, {"refresh_token", "rt-1"}, {"id_token", id_token(header, claims)},
                {"expires_in", 1200}, {"scope", "openid chatgpt.tokens.use.direct"}};
    if (script.answer_change) script.answer_change(tokens);
    if (script.answer_tokens) {
      ScriptedResponse answer = ScriptedResponse::ok(script.token_body.empty() ? tokens.dump() : script.token_body,
                                                     "application/json");
      answer.status = script.token_status;
      // The queue is served in order: the token request comes first, the key set second. Swapping
      // these two lines would hand the key set to the token request.
      service.enqueue(answer);
      service.enqueue(ScriptedResponse::ok(script.jwks.dump(), "application/json"));
    }
    // Two requests come ahead of the real callback: an unrelated path and a callback with a wrong
    // state. The sign-in must survive both and go on listening, or the third request would find
    // nobody.
    return {RawExchange{get_request("/favicon.ico")},
            RawExchange{get_request("/auth/callback?state=stale&code=x")},
            RawExchange{get_request("/auth/callback?" + (script.with_state ? "state=" + state : "x=1") +
                                    script.callback_extra)}};
  }

  // Wires the seams to this object's records and runs the sign-in on the calling thread. The
  // settings are read when it is called, so a test has to arrange them first.
  AiSigninEnd run() {
    ChatgptSigninSeams seams;
    seams.browser.http = &http;
    seams.browser.open_url = [this](std::string_view url) -> Status {
      browser.open(std::string(url));
      return {};
    };
    seams.browser.now = [this] { return fixed_now; };
    seams.available = available;
    seams.host_id = "host-42";
    seams.saved_account = [this]() -> Result<std::optional<ChatgptPrior>> {
      ++saved_reads;
      return prior;
    };
    seams.store_refresh_token = [this](std::string_view client, std::string_view token) -> Status {
      refresh_tokens.emplace_back(client, token);
      return {};
    };
    seams.cache_access_token = [this](std::string token, std::chrono::steady_clock::time_point expiry) {
      access.emplace(std::move(token), expiry);
    };
    seams.save_account = [this](const ChatgptAccount& account) -> Status {
      accounts.push_back(account);
      return {};
    };
    // Two clocks are in play: the exp claim is compared with these Unix seconds, while the life of
    // the access token is counted on the steady clock above.
    seams.unix_seconds = [] { return now_unix; };
    return chatgpt_sign_in(seams, cancel);
  }

  // Uses at, so a sign-in that opened no page throws here and does not read past the end.
  std::string opened() const { return browser.opened().at(0); }
};

// The availability check has to come before anything else: no read of the saved account, no
// browser, no request and nothing stored.
TEST(ChatgptSignIn, SwitchedOffItTouchesNothing) {
  SignIn sign_in;
  sign_in.available = false;
  EXPECT_EQ(sign_in.run().error(), ai_error(AiFailure::not_available_yet));
  EXPECT_EQ(sign_in.saved_reads, 0);
  EXPECT_TRUE(sign_in.browser.opened().empty());
  EXPECT_EQ(sign_in.service.request_count(), 0u);
  EXPECT_TRUE(sign_in.refresh_tokens.empty());
  EXPECT_TRUE(sign_in.accounts.empty());
}

TEST(ChatgptSignIn, FirstSignInRegistersChecksTheIdTokenAndHandsOverTheAccount) {
  SignIn sign_in;
  const AiSigninEnd end = sign_in.run();
  ASSERT_TRUE(end.ok()) << *end.error().detail;

  const std::string url = sign_in.opened();
  const std::string redirect = url_query_value(url, "redirect_uri");
  const std::uint16_t port = test::port_of(redirect);
  EXPECT_EQ(redirect, "http://127.0.0.1:" + std::to_string(port) + "/auth/callback");
  const std::string state = url_query_value(url, "state");
  const std::string nonce = url_query_value(url, "nonce");
  const std::string challenge = url_query_value(url, "code_challenge");
  // 43 characters is the length of 32 bytes in base64url without padding. State and nonce must
  // also differ, since each guards a different step: the callback and the ID token.
  EXPECT_EQ(state.size(), 43u);
  EXPECT_EQ(nonce.size(), 43u);
  EXPECT_NE(state, nonce);
  // Compares the whole URL, so a new, missing or reordered parameter fails here. Only the port and
  // the three random values are taken from the URL itself; with no saved client, the id is the
  // fixed dynamic_agent_client.
  EXPECT_EQ(url, sign_in.http.origins.chatgpt_signin +
                     "/api/accounts/authorize?response_type=code&client_id=dynamic_agent_client"
                     "&agent_name_hint=Vorin&ext_agent_host_id=host-42&redirect_uri=http%3A%2F%2F127.0.0.1%3A" +
                     std::to_string(port) +
                     "%2Fauth%2Fcallback&scope=openid%20profile%20email%20offline_access%20resource.invoke%20"
                     "chatgpt.tokens.use.direct&resource=https%3A%2F%2Fapi.test%2Fv1&state=" +
                     state + "&nonce=" + nonce + "&code_challenge=" + challenge + "&code_challenge_method=S256");

  const std::vector<test::RecordedRequest> requests = sign_in.service.requests();
  // Stops the test on a wrong count, because the lines below index both requests.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/api/accounts/oauth/token");
  const std::string prefix = "grant_type=authorization_code&client_id=client-7&code=the%2Fcode&code_verifier=";
  ASSERT_EQ(requests[0].body.substr(0, prefix.size()), prefix);
  // The verifier is 86 characters long, the base64url length of 64 bytes, and the redirect address
  // must follow directly after it.
  const std::string verifier = requests[0].body.substr(prefix.size(), 86);
  // Ties the two halves of PKCE together: hashing the verifier sent with the code must give the
  // challenge that was in the opened URL.
  EXPECT_EQ(pkce_challenge(verifier), challenge);
  EXPECT_EQ(requests[0].body.substr(prefix.size() + 86),
            "&redirect_uri=http%3A%2F%2F127.0.0.1%3A" + std::to_string(port) +
                "%2Fauth%2Fcallback&resource=https%3A%2F%2Fapi.test%2Fv1");
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_EQ(requests[1].target, "/.well-known/jwks.json");

  EXPECT_EQ(sign_in.refresh_tokens, (std::vector<std::pair<std::string, std::string>>{{"client-7", "rt-1"}}));
  ASSERT_TRUE(sign_in.access);
  EXPECT_EQ(sign_in.access->first, "at-1");
  EXPECT_EQ(sign_in.access->second, sign_in.fixed_now + 1200s);
  // The last field is true although the callback's scope was only openid: the scope in the token
  // answer lists chatgpt.tokens.use.direct and takes precedence.
  EXPECT_EQ(sign_in.accounts, std::vector<ChatgptAccount>{(ChatgptAccount{"client-7", "user-1", "a@b.test", true})});
  const std::vector<std::string> answers = sign_in.browser.answers();
  ASSERT_EQ(answers.size(), 3u);
  // The callback with the stale state is refused, yet the next one still succeeds. Answer 0
  // belongs to the favicon request and is not checked.
  EXPECT_EQ(answers[1].substr(0, 24), "HTTP/1.1 400 Bad Request");
  EXPECT_EQ(answers[2].substr(0, 15), "HTTP/1.1 200 OK");
}

// A saved client id replaces the registration parameters in the URL. Consent is asked for only if
// the saved account lacks plan usage, which the second half shows by changing just that flag.
TEST(ChatgptSignIn, ARegisteredClientIsSentAgainAndAskedForConsentWithoutThePlan) {
  SignIn sign_in;
  sign_in.prior = ChatgptPrior{"client-7", true, false};
  sign_in.script.callback_extra = "&code=c";  // no client id: the saved one is used
  ASSERT_TRUE(sign_in.run().ok());
  const std::string url = sign_in.opened();
  EXPECT_EQ(url_query_value(url, "client_id"), "client-7");
  EXPECT_EQ(url.find("agent_name_hint"), std::string::npos);
  EXPECT_EQ(url.substr(url.size() - 15), "&prompt=consent");
  EXPECT_EQ(sign_in.accounts.at(0).client_id, "client-7");

  SignIn planned;
  planned.prior = ChatgptPrior{"client-7", true, true};
  planned.script.callback_extra = "&code=c";
  ASSERT_TRUE(planned.run().ok());
  EXPECT_EQ(planned.opened().find("prompt"), std::string::npos);
}

TEST(ChatgptSignIn, TheScopeAndLifetimeFallBack) {
  {  // no scope in the token answer: the callback's; no expires_in: an hour
    SignIn sign_in;
    // The plus sign stands for a space in a query, so the scope must be decoded before it is
    // split; otherwise the plan scope would not be found.
    sign_in.script.callback_extra = "&code=c&client_id=client-7&scope=openid+chatgpt.tokens.use.direct";
    sign_in.script.answer_change = [](Json& tokens) {
      tokens.erase("scope");
      tokens.erase("expires_in");
    };
    ASSERT_TRUE(sign_in.run().ok());
    EXPECT_TRUE(sign_in.accounts.at(0).plan_usage);
    EXPECT_EQ(sign_in.access->second, sign_in.fixed_now + 3600s);
  }
  {  // neither has a scope; no e-mail: the account is the subject
    SignIn sign_in;
    sign_in.script.callback_extra = "&code=c&client_id=client-7";
    sign_in.script.answer_change = [](Json& tokens) { tokens.erase("scope"); };
    sign_in.script.token_change = [](Json&, Json& claims) { claims.erase("email"); };
    ASSERT_TRUE(sign_in.run().ok());
    EXPECT_EQ(sign_in.accounts.at(0), (ChatgptAccount{"client-7", "user-1", "user-1", false}));
  }
}

// Each row arranges one fault and names the exact error. The order of the checks shows in the
// rows: a browser error is reported although no code came, and a missing client id is reported
// before any token request.
TEST(ChatgptSignIn, FailuresOfTheCallbackAndTheTokenAnswer) {
  struct Case {
    const char* name;
    std::function<void(SignIn&)> arrange;
    AiError failure;
  };
  const Case cases[] = {
      {"denied in the browser", [](SignIn& s) { s.script.callback_extra = "&error=access_denied"; },
       ai_error(AiFailure::denied)},
      {"another browser error", [](SignIn& s) { s.script.callback_extra = "&error=server_error"; },
       ai_error(AiFailure::bad_response, "server_error")},
      {"registration incomplete", [](SignIn& s) { s.script.callback_extra = "&code=c"; },
       ai_error(AiFailure::bad_response, "registration incomplete")},
      {"another client id",
       [](SignIn& s) {
         s.prior = ChatgptPrior{"client-7", true, true};
         // The callback names client-8 while client-7 is saved. An id that differs from the saved
         // one ends the sign-in instead of replacing it.
         s.script.callback_extra = "&code=c&client_id=client-8";
       },
       ai_error(AiFailure::bad_response, "another client id")},
      {"no code", [](SignIn& s) { s.script.callback_extra = "&client_id=client-7"; },
       ai_error(AiFailure::bad_response, "no code")},
      {"refused code",
       [](SignIn& s) {
         s.script.token_status = 400;
         // The error code in a JSON body is added to the status, giving "HTTP 400 invalid_grant".
         // The next row has a body that is not JSON, so its detail ends after "HTTP 401 " with the
         // space kept.
         s.script.token_body = R"({"error":"invalid_grant"})";
       },
       ai_error(AiFailure::auth_failed, "HTTP 400 invalid_grant")},
      {"refused without a code",
       [](SignIn& s) {
         s.script.token_status = 401;
         s.script.token_body = "nope";
       },
       ai_error(AiFailure::auth_failed, "HTTP 401 ")},
      {"token answer not JSON", [](SignIn& s) { s.script.token_body = "<html>"; },
       ai_error(AiFailure::bad_response, "token answer")},
      {"no id token", [](SignIn& s) { s.script.answer_change = [](Json& t) { t.erase("id_token"); }; },
       ai_error(AiFailure::bad_response, "tokens missing")},
      {"empty refresh token", [](SignIn& s) { s.script.answer_change = [](Json& t) { t["refresh_token"] = ""; }; },
       ai_error(AiFailure::bad_response, "tokens missing")},
  };
  for (const Case& c : cases) {
    SignIn sign_in;
    c.arrange(sign_in);
    const AiSigninEnd end = sign_in.run();
    ASSERT_FALSE(end.ok()) << c.name;
    EXPECT_EQ(end.error(), c.failure) << c.name;
    // A failed sign-in must leave nothing behind, so neither the refresh token nor the account may
    // have been handed over.
    EXPECT_TRUE(sign_in.refresh_tokens.empty()) << c.name;
    EXPECT_TRUE(sign_in.accounts.empty()) << c.name;
  }
}

// Spoils one property of the ID token or of the key set per row and expects the word for the check
// that fails. The token rows are signed after the change, so they do not fail on the signature by
// accident.
TEST(ChatgptSignIn, TheIdTokenChecks) {
  using Change = std::function<void(Json&, Json&)>;
  struct Case {
    const char* word;
    Change token;
    std::function<void(Json& key_set)> keys;
  };
  // Edits the finished token through answer_change. The same edit through token_change would
  // simply be signed along with the rest.
  const auto tamper = [](SignIn& s) {
    s.script.answer_change = [](Json& tokens) {
      std::string token = tokens["id_token"];
      token.back() = token.back() == 'A' ? 'B' : 'A';
      tokens["id_token"] = token;
    };
  };
  // The rows mark the limits: exp equal to the current second is already expired, and exp given as
  // text is refused even with a later number. "no key" means that no entry fits, while "key" means
  // that the entry was found but its numbers cannot be used.
  const Case cases[] = {
      {"alg", [](Json& h, Json&) { h["alg"] = "HS256"; }, nullptr},
      {"alg", [](Json& h, Json&) { h.erase("alg"); }, nullptr},
      {"no key", [](Json& h, Json&) { h["kid"] = "missing"; }, nullptr},
      {"no key", nullptr, [](Json& k) { k = Json{{"keys", "none"}}; }},
      {"key", nullptr, [](Json& k) { k["keys"][2]["n"] = "not base64!"; }},
      {"key", nullptr, [](Json& k) { k["keys"][2].erase("e"); }},
      {"signature", nullptr, [](Json& k) { k["keys"][2]["n"] = base64url_encode(test::make_throwaway_rsa_key(2048).modulus); }},
      {"iss", [](Json&, Json& c) { c["iss"] = "https://elsewhere.test"; }, nullptr},
      {"aud", [](Json&, Json& c) { c["aud"] = "client-8"; }, nullptr},
      {"aud", [](Json&, Json& c) { c["aud"] = Json::array({"client-8"}); }, nullptr},
      {"expired", [](Json&, Json& c) { c["exp"] = now_unix; }, nullptr},
      {"expired", [](Json&, Json& c) { c["exp"] = "2100000000"; }, nullptr},
      {"nonce", [](Json&, Json& c) { c["nonce"] = "another"; }, nullptr},
  };
  for (const Case& c : cases) {
    SignIn sign_in;
    // This function is empty in the rows that change only the keys; browse tests it before
    // calling.
    sign_in.script.token_change = c.token;
    if (c.keys) c.keys(sign_in.script.jwks);
    const AiSigninEnd end = sign_in.run();
    ASSERT_FALSE(end.ok()) << c.word;
    EXPECT_EQ(end.error(), ai_error(AiFailure::bad_response, std::string("id token: ") + c.word)) << c.word;
    EXPECT_TRUE(sign_in.accounts.empty());
  }
  {
    SignIn sign_in;
    tamper(sign_in);
    EXPECT_EQ(sign_in.run().error(), ai_error(AiFailure::bad_response, "id token: signature"));
  }
  {  // an audience list that holds the client, a key set without key ids
    SignIn sign_in;
    // One matching entry in the audience list is enough. Without a kid in the header the first RSA
    // key is taken, so the EC key in front must still be passed over.
    sign_in.script.token_change = [](Json& h, Json& c) {
      h.erase("kid");
      c["aud"] = Json::array({"x", "client-7"});
    };
    sign_in.script.jwks["keys"][1].erase("kid");
    sign_in.script.jwks["keys"].erase(1);  // the first RSA key is now the right one
    EXPECT_TRUE(sign_in.run().ok());
  }
  {
    SignIn sign_in;
    sign_in.script.token_change = [](Json&, Json& c) { c.erase("sub"); };
    // The subject is checked apart from the token checks above, so its detail has no "id token: "
    // in front.
    EXPECT_EQ(sign_in.run().error(), ai_error(AiFailure::bad_response, "no sub"));
  }
}

TEST(ChatgptSignIn, CancelEndsTheWait) {
  SignIn sign_in;
  // Queues no answers, as no request should reach the service.
  sign_in.script.answer_tokens = false;
  sign_in.browser.port = [](const std::string&) { return std::uint16_t{1}; };  // the browser never comes back
  // Has to start before run, which blocks this thread until the flag is seen. The flag is atomic
  // because the two threads share it.
  std::thread canceller([&] {
    std::this_thread::sleep_for(100ms);
    sign_in.cancel = true;
  });
  EXPECT_EQ(sign_in.run().error(), ai_error(AiFailure::cancelled));
  canceller.join();
  EXPECT_EQ(sign_in.service.request_count(), 0u);
}

}  // namespace
}  // namespace vorin
