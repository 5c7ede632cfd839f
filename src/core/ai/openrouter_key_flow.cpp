/*
 * Runs the browser sign-in that ends with a stored OpenRouter key. The listener, the state and the
 * PKCE pair exist only for one run; the redirect yields a code, and the code with the verifier
 * buys the key. Each step returns its error at once, and the public entry point logs whichever one
 * came out.
 */
#include "core/ai/openrouter_key_flow.hpp"

#include <nlohmann/json.hpp>

#include "core/ai/ai_error_classes.hpp"
#include "core/ai/post_auth_form.hpp"
#include "core/ai/signin_secrets.hpp"

namespace vorin {
namespace {

AiSigninEnd exchange_code_for_key(const OpenrouterSigninSeams& seams, const std::string& code,
                                  const PkcePair& pkce, const std::atomic<bool>& cancel) {
  const AiHttp& http = *seams.browser.http;
  AiHttpRequest request;
  request.url = http.origins.openrouter + "/api/v1/auth/keys";
  // The verifier is sent only here; the browser URL carried just the challenge. Both requests have
  // to name the same method, S256.
  request.body = nlohmann::json{{"code", code}, {"code_verifier", pkce.verifier}, {"code_challenge_method", "S256"}};
  request.post = true;
  const AuthAnswer answer = TRY(auth_exchange(http, std::move(request), cancel, openrouter_key_answer_cap));
  if (answer.status < 200 || answer.status > 299) {
    AiError refused = classify_ai_error(AiProviderId::openrouter, answer.status, answer.body);
    // A 403 is always reported as a failed authorisation, whatever the general classification made
    // of it; the other fields of the error are kept.
    if (answer.status == 403) refused.failure = AiFailure::auth_failed;
    return refused;
  }
  // Parsing with exceptions off turns malformed JSON into a discarded value, which the next check
  // rejects along with a missing or non-text key.
  const nlohmann::json parsed = nlohmann::json::parse(answer.body, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("key") || !parsed["key"].is_string()) {
    return ai_error(AiFailure::bad_response, "no key");
  }
  if (!seams.store_key(parsed["key"].get_ref<const std::string&>())) {
    return ai_error(AiFailure::bad_response, "unusable key");
  }
  return {};
}

AiSigninEnd run_flow(const OpenrouterSigninSeams& seams, const std::atomic<bool>& cancel) {
  const AiHttp& http = *seams.browser.http;
  if (cancel.load()) return ai_error(AiFailure::cancelled);  // cancelled before it started: no browser
  Result<LoopbackListener> listener = bind_loopback_listener(true);
  // The port must be bound before the URL is built, because the callback address contains it.
  if (!listener) return ai_error(AiFailure::network, "no loopback port");
  const std::string state = random_base64url(32);
  const PkcePair pkce = make_pkce_pair();
  const std::string url = openrouter_authorize_url(http.origins.openrouter, listener->port, pkce.challenge, state);
  const QueryPairs query = TRY(
      open_and_wait_for_redirect(seams.browser, *listener, url, state, RedirectState::absent_accepted, cancel));
  *listener = LoopbackListener{};  // closed before the exchange

  const std::optional<std::string> code = find_query_value(query, "code");
  // A redirect that carries no code, or an empty one, counts as a refusal by the user, and no
  // exchange is attempted.
  if (!code || code->empty()) return ai_error(AiFailure::denied);
  return exchange_code_for_key(seams, *code, pkce, cancel);
}

}  // namespace

std::string openrouter_authorize_url(std::string_view origin, std::uint16_t port, std::string_view challenge,
                                     std::string_view state) {
  const std::string callback = "http://localhost:" + std::to_string(port) + "/auth/callback";
  return std::string(origin) + "/auth?" +
         form_encode({{"callback_url", callback},
                      {"code_challenge", std::string(challenge)},
                      {"code_challenge_method", "S256"},
                      {"state", std::string(state)}});
}

AiSigninEnd openrouter_key_flow(const OpenrouterSigninSeams& seams, const std::atomic<bool>& cancel) {
  // run_flow has many early returns, so logging here covers them all in one place.
  AiSigninEnd end = run_flow(seams, cancel);
  if (!end) log_signin_failure(AiProviderId::openrouter, end.error());
  return end;
}

}  // namespace vorin
