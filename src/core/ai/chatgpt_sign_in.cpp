/*
 * Runs a ChatGPT sign-in from the browser page to the saved account. `run_sign_in` binds a
 * loopback port, sends the user to the authorize URL and waits for the redirect, then exchanges
 * the code and checks the ID token before anything is stored. An `Attempt` carries the port, nonce
 * and verifier from the first half to the second, where they must match what the URL announced.
 * The outside world is reached largely through the seams, and the public function adds the logging
 * of failures.
 */
#include "core/ai/chatgpt_sign_in.hpp"

#include <nlohmann/json.hpp>

#include "core/ai/ai_log_warning.hpp"
#include "core/ai/chatgpt_account_words.hpp"
#include "core/ai/id_token_check.hpp"
#include "core/ai/post_auth_form.hpp"
#include "core/ai/signin_secrets.hpp"

namespace vorin {
namespace {

// Used for both the authorize URL and the code exchange, because OAuth requires the two addresses
// to be identical.
std::string redirect_uri(std::uint16_t port) { return "http://127.0.0.1:" + std::to_string(port) + "/auth/callback"; }

// A missing value and one that is not text both read as empty, so callers need a single check.
std::string text_of(const nlohmann::json& object, const char* name) {
  const auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// `registered` implies that `prior` holds a client id; `client_of` relies on this when it reads
// `prior` unchecked.
struct Attempt {
  std::optional<ChatgptPrior> prior;
  bool registered = false;
  std::uint16_t port = 0;
  std::string nonce;
  PkcePair pkce;
};

// The client id the callback settles on.
AiResult<std::string> client_of(const Attempt& attempt, const QueryPairs& query) {
  const std::optional<std::string> named = find_query_value(query, "client_id");
  // On first use the service creates the client, so the callback is the one place its id can come
  // from.
  if (!attempt.registered) {
    if (!named) return ai_error(AiFailure::bad_response, "registration incomplete");
    return *named;
  }
  // A known client may be left unnamed in the callback, but a different name ends the sign-in.
  if (named && *named != attempt.prior->client_id) return ai_error(AiFailure::bad_response, "another client id");
  return attempt.prior->client_id;
}

AiResult<nlohmann::json> exchange_code(const ChatgptSigninSeams& seams, const Attempt& attempt,
                                       const std::string& client_id, const std::string& code,
                                       const std::atomic<bool>& cancel) {
  const AiHttp& http = *seams.browser.http;
  const AuthAnswer answer = TRY(post_auth_form(http, http.origins.chatgpt_signin, "/api/accounts/oauth/token",
                                               {{"grant_type", "authorization_code"},
                                                {"client_id", client_id},
                                                {"code", code},
                                                {"code_verifier", attempt.pkce.verifier},
                                                {"redirect_uri", redirect_uri(attempt.port)},
                                                {"resource", http.origins.openai + "/v1"}},
                                               cancel));
  if (answer.status < 200 || answer.status > 299) {
    // Only the status and the error code reach the log and the failure, not the body.
    const std::string refusal = std::to_string(answer.status) + " " + oauth_error_code(answer.body).value_or("");
    log_warning("chatgpt code exchange answered " + refusal);
    return ai_error(AiFailure::auth_failed, "HTTP " + refusal);
  }
  nlohmann::json tokens = nlohmann::json::parse(answer.body, nullptr, false);
  if (tokens.is_discarded() || !tokens.is_object()) return ai_error(AiFailure::bad_response, "token answer");
  // All three are required up front, so later reads of these tokens cannot come out empty.
  for (const char* name : {"access_token", "refresh_token", "id_token"}) {
    if (text_of(tokens, name).empty()) return ai_error(AiFailure::bad_response, "tokens missing");
  }
  return tokens;
}

AiResult<nlohmann::json> checked_claims(const ChatgptSigninSeams& seams, const std::string& id_token,
                                        const std::string& client_id, const std::string& nonce,
                                        const std::atomic<bool>& cancel) {
  const AiHttp& http = *seams.browser.http;
  IdToken token = TRY(decode_id_token(id_token));
  AiHttpRequest request;
  request.url = http.origins.chatgpt_signin + "/.well-known/jwks.json";
  const AuthAnswer answer = TRY(auth_exchange(http, std::move(request), cancel));
  const nlohmann::json key_set = nlohmann::json::parse(answer.body, nullptr, false);
  if (answer.status < 200 || answer.status > 299 || key_set.is_discarded()) {
    return ai_error(AiFailure::bad_response, "id token: jwks");
  }
  // The signing keys are fetched anew for each sign-in. The claims are handed out only after this
  // check passes, with the expected client id and this attempt's nonce.
  TRY(check_id_token(token, key_set,
                     IdTokenExpectations{http.origins.chatgpt_issuer, client_id, nonce, seams.unix_seconds()}));
  return std::move(token.claims);
}

AiSigninEnd run_sign_in(const ChatgptSigninSeams& seams, const std::atomic<bool>& cancel) {
  if (!seams.available) return ai_error(AiFailure::not_available_yet);
  const AiHttp& http = *seams.browser.http;
  Attempt attempt;
  Result<std::optional<ChatgptPrior>> saved = seams.saved_account();
  if (!saved) return keystore_failure(saved.error());
  attempt.prior = std::move(*saved);
  attempt.registered = attempt.prior && !attempt.prior->client_id.empty();
  // Looked at once more before a port is bound and a browser page opens.
  if (cancel.load()) return ai_error(AiFailure::cancelled);

  QueryPairs query;
  {
    // The listener is bound before the URL is built, since the URL must carry its port. It and
    // `state` end with this block, while the nonce and verifier stay in `attempt` for the token
    // steps.
    Result<LoopbackListener> listener = bind_loopback_listener(false);
    if (!listener) return ai_error(AiFailure::network, "no loopback port");
    attempt.port = listener->port;
    const std::string state = random_base64url(32);
    attempt.nonce = random_base64url(32);
    attempt.pkce = make_pkce_pair();
    const std::string url = chatgpt_authorize_url(
        http.origins, attempt.registered ? attempt.prior : std::nullopt, seams.host_id,
        ChatgptAuthorizeValues{attempt.port, state, attempt.nonce, attempt.pkce.challenge});
    query = TRY(open_and_wait_for_redirect(seams.browser, *listener, url, state, RedirectState::required, cancel));
  }

  // A refusal is read before the client id and code, which such a redirect need not carry. The
  // user's own "no" is kept apart from other errors.
  if (const std::optional<std::string> refused = find_query_value(query, "error")) {
    if (*refused == "access_denied") return ai_error(AiFailure::denied);
    return ai_error(AiFailure::bad_response, *refused);
  }
  const std::string client_id = TRY(client_of(attempt, query));
  const std::optional<std::string> code = find_query_value(query, "code");
  if (!code || code->empty()) return ai_error(AiFailure::bad_response, "no code");

  const nlohmann::json tokens = TRY(exchange_code(seams, attempt, client_id, *code, cancel));
  const nlohmann::json claims = TRY(checked_claims(seams, text_of(tokens, "id_token"), client_id, attempt.nonce, cancel));
  ChatgptAccount account;
  account.client_id = client_id;
  account.sub = text_of(claims, "sub");
  if (account.sub.empty()) return ai_error(AiFailure::bad_response, "no sub");
  account.account = claims.contains("email") && claims["email"].is_string() ? text_of(claims, "email") : account.sub;
  std::string scope = text_of(tokens, "scope");
  // The callback's scope is used only if the token answer has no text for it. An empty text there
  // stands, and then grants no plan usage.
  if (!tokens.contains("scope") || !tokens["scope"].is_string()) scope = find_query_value(query, "scope").value_or("");
  account.plan_usage = scope_grants(scope, plan_scope);

  // The refresh token is stored before the account, so the settings never name a new account whose
  // token could not be kept.
  if (Status stored = seams.store_refresh_token(client_id, text_of(tokens, "refresh_token")); !stored) {
    return keystore_failure(stored.error());
  }
  const auto expires_in = tokens.find("expires_in");
  // Anything but an unsigned whole number, such as -1 or "3600" in quotes, gives one hour.
  const std::uint64_t lifetime =
      expires_in != tokens.end() && expires_in->is_number_unsigned() ? expires_in->get<std::uint64_t>() : 3600;
  // The lifetime is capped at ten years, 315360000 seconds, so that neither the signed conversion
  // nor the addition to the clock can overflow.
  seams.cache_access_token(text_of(tokens, "access_token"),
                           seams.browser.now() + std::chrono::seconds(static_cast<std::int64_t>(
                                                     std::min<std::uint64_t>(lifetime, 10ull * 365 * 24 * 3600))));
  if (Status saved_account = seams.save_account(account); !saved_account) {
    return keystore_failure(saved_account.error());
  }
  log_warning(std::string("chatgpt signed in, plan usage ") + (account.plan_usage ? "true" : "false"));
  return {};
}

}  // namespace

std::string chatgpt_authorize_url(const AiProviderOrigins& origins, const std::optional<ChatgptPrior>& prior,
                                  std::string_view host_id, const ChatgptAuthorizeValues& values) {
  // With no prior client the fixed registering id is sent, and the agent name goes along with it.
  // Callers must pass a prior only if its client id is filled, as this looks at its presence
  // alone.
  AiFormFields pairs{{"response_type", "code"},
                     {"client_id", prior ? prior->client_id : std::string(chatgpt_registering_client)}};
  if (!prior) pairs.emplace_back("agent_name_hint", "Vorin");
  pairs.emplace_back("ext_agent_host_id", std::string(host_id));
  pairs.emplace_back("redirect_uri", redirect_uri(values.port));
  pairs.emplace_back("scope", std::string(chatgpt_scopes));
  pairs.emplace_back("resource", origins.openai + "/v1");
  pairs.emplace_back("state", values.state);
  pairs.emplace_back("nonce", values.nonce);
  pairs.emplace_back("code_challenge", values.challenge);
  pairs.emplace_back("code_challenge_method", "S256");
  // Asks for consent again when an account is signed in without plan usage, giving the user
  // another chance to grant it. After a sign-out `has_sub` is false and the pair is left out.
  if (prior && prior->has_sub && !prior->plan_usage) pairs.emplace_back("prompt", "consent");
  return origins.chatgpt_signin + "/api/accounts/authorize?" + form_encode(pairs);
}

AiSigninEnd chatgpt_sign_in(const ChatgptSigninSeams& seams, const std::atomic<bool>& cancel) {
  // The many early returns of `run_sign_in` meet here, so each failure is logged once, cancelling
  // included.
  AiSigninEnd end = run_sign_in(seams, cancel);
  if (!end) log_signin_failure(AiProviderId::chatgpt, end.error());
  return end;
}

}  // namespace vorin
