#pragma once
// Connecting OpenRouter through the browser: its authorisation page is opened
// with a PKCE challenge, the browser comes back to our loopback listener with
// a code, and the code is exchanged for an API key, which is stored as a
// typed key would be. Nothing is stored before the key came; a failed flow
// leaves an earlier key as it was.

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/ai/ai_http.hpp"
#include "core/ai/browser_signin.hpp"
#include "core/ai/ai_signin_result.hpp"
#include "core/ai/oauth_query.hpp"

namespace vorin {

// The exchange answer read at most: a longer one is "the answer is too large".
inline constexpr std::size_t openrouter_key_answer_cap = 65536;

struct OpenrouterSigninSeams {
  BrowserSigninSeams browser;
  // Stores the key with the checks of a typed key; any failure is "unusable key".
  std::function<Status(std::string_view key)> store_key;
};

// The authorisation URL: origin + "/auth?" + callback_url, code_challenge,
// code_challenge_method and state, each percent-encoded.
std::string openrouter_authorize_url(std::string_view origin, std::uint16_t port, std::string_view challenge,
                                     std::string_view state);

// The whole flow after the job was registered; failures are logged.
AiSigninEnd openrouter_key_flow(const OpenrouterSigninSeams& seams, const std::atomic<bool>& cancel);

}  // namespace vorin
