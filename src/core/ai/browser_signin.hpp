#pragma once
// What the browser sign-ins share: the service's seams (transport, URL
// opener, clock) and the step from opening the sign-in page to the
// browser's redirect back to the loopback listener.

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/ai/ai_http.hpp"
#include "core/ai/ai_provider_id.hpp"
#include "core/ai/loopback_listener.hpp"
#include "core/ai/oauth_query.hpp"
#include "core/ai/wait_for_redirect.hpp"

namespace vorin {

struct BrowserSigninSeams {
  const AiHttp* http = nullptr;  // the origins and limits with it
  // Opens a URL in the system browser.
  std::function<Status(std::string_view url)> open_url;
  std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
  // A connection's time to send its request head on the listener.
  std::chrono::milliseconds read_limit{std::chrono::seconds(30)};
};

// Only OpenRouter (a key) and ChatGPT (an account) sign in through the
// browser: any other provider is Invalid "<provider> has no browser sign-in".
Status check_browser_signin_provider(AiProviderId provider);

// Opens `url` (failing `unavailable` "no browser") and waits on `listener`
// until the sign-in's wait limit for the callback of `state`.
AiResult<QueryPairs> open_and_wait_for_redirect(const BrowserSigninSeams& browser, const LoopbackListener& listener,
                                                const std::string& url, const std::string& state,
                                                RedirectState state_rule, const std::atomic<bool>& cancel);

}  // namespace vorin
