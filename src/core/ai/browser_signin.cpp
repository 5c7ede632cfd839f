/*
 * Decides which providers may sign in through the browser and runs the wait for the redirect. The
 * caller passes in a listener that already exists, because the browser may come back as soon as
 * the page is opened.
 */
#include "core/ai/browser_signin.hpp"

namespace vorin {

Status check_browser_signin_provider(AiProviderId provider) {
  if (provider == AiProviderId::openrouter || provider == AiProviderId::chatgpt) return {};
  return AppError::invalid(std::string(json_enum_text(provider)) + " has no browser sign-in");
}

AiResult<QueryPairs> open_and_wait_for_redirect(const BrowserSigninSeams& browser, const LoopbackListener& listener,
                                                const std::string& url, const std::string& state,
                                                RedirectState state_rule, const std::atomic<bool>& cancel) {
  if (!browser.open_url(url)) return ai_error(AiFailure::unavailable, "no browser");
  RedirectWait wait;
  // The time limit starts once the opener has returned, so a slow browser launch doesn't use it
  // up.
  wait.deadline = browser.now() + browser.http->limits.sign_in_wait;
  wait.poll = browser.http->limits.poll;
  wait.expected_state = state;
  wait.state_rule = state_rule;
  wait.read_limit = browser.read_limit;
  return wait_for_redirect(listener, wait, cancel);
}

}  // namespace vorin
