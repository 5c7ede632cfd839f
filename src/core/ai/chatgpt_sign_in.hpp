#pragma once
// Signing a ChatGPT account in through the browser: OAuth 2.0 authorization
// code with PKCE (S256) over the loopback redirect, a client registered on
// first use, the code exchanged for tokens, the ID token checked (RS256
// against the service's key set, then issuer, audience, expiry and nonce).
// The refresh token and the account facts are handed to the service to keep;
// the state, nonce and verifier live only in the attempt.
//
// The account sign-in is switched off in this release: while `available` is
// false the sign-in answers `not_available_yet` at once, touching nothing.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/ai/ai_signin_result.hpp"
#include "core/ai/oauth_query.hpp"
#include "core/ai/browser_signin.hpp"

namespace vorin {

// What the settings remember of an earlier sign-in.
struct ChatgptPrior {
  std::string client_id;  // the registered client; empty: none
  bool has_sub = false;   // an account is signed in
  bool plan_usage = false;
};

// What a sign-in leaves for the settings.
struct ChatgptAccount {
  std::string client_id;
  std::string sub;
  std::string account;  // the e-mail, else the subject
  bool plan_usage = false;
  bool operator==(const ChatgptAccount&) const = default;
};

struct ChatgptSigninSeams {
  BrowserSigninSeams browser;
  bool available = false;  // the release switch
  std::string host_id;     // the installation's identifier
  std::function<Result<std::optional<ChatgptPrior>>()> saved_account;
  std::function<Status(std::string_view client_id, std::string_view refresh_token)> store_refresh_token;
  std::function<void(std::string access_token, std::chrono::steady_clock::time_point expiry)> cache_access_token;
  std::function<Status(const ChatgptAccount& account)> save_account;
  std::function<std::uint64_t()> unix_seconds = [] {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  };
};

inline constexpr std::string_view chatgpt_registering_client = "dynamic_agent_client";
inline constexpr std::string_view chatgpt_scopes =
    "openid profile email offline_access resource.invoke chatgpt.tokens.use.direct";

struct ChatgptAuthorizeValues {
  std::uint16_t port = 0;
  std::string state;
  std::string nonce;
  std::string challenge;
};

// The authorize URL of one attempt, its pairs in the service's order.
std::string chatgpt_authorize_url(const AiProviderOrigins& origins, const std::optional<ChatgptPrior>& prior,
                                  std::string_view host_id, const ChatgptAuthorizeValues& values);

// After the sign-in worked the service drops the provider's caches and
// answers its status; failures are logged.
AiSigninEnd chatgpt_sign_in(const ChatgptSigninSeams& seams, const std::atomic<bool>& cancel);

}  // namespace vorin
