/*
 * Hands out the ChatGPT access token and ends the sign-in behind it. A request for a credential
 * checks the saved account, then the shared cache; when no token with enough time left is there,
 * one caller claims the `refreshing` flag and trades the stored refresh token for a new access
 * token while others wait on the cache's condition variable. A refresh refused with a code that
 * ends the sign-in clears the same state as signing out, through one shared function.
 */
#include "core/ai/chatgpt_tokens.hpp"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "core/ai/ai_log_warning.hpp"
#include "core/ai/chatgpt_account_words.hpp"
#include "core/ai/post_auth_form.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::array<std::string_view, 6> expired_sign_in_codes{
    "invalid_grant",         "invalid_refresh_token",     "token_expired",
    "refresh_token_expired", "refresh_token_invalidated", "refresh_token_reused"};

// The caller must hold the cache's mutex. The comparison is strict: with 301 s left the token is
// returned, with exactly 300 s it is not.
std::optional<std::string> valid_token(const ChatgptTokenCache& cache, Clock::time_point now) {
  if (cache.token && cache.expiry - now > chatgpt_token_margin) return cache.token;
  return std::nullopt;
}

// A missing, negative or fractional `expires_in` counts as 3600 s. The cap of 315360000 s (3650
// days) keeps a huge value from overflowing the signed cast or the clock's arithmetic.
Clock::time_point expiry_after(Clock::time_point now, const nlohmann::json& answer) {
  const auto expires_in = answer.find("expires_in");
  const std::uint64_t seconds =
      expires_in != answer.end() && expires_in->is_number_unsigned() ? expires_in->get<std::uint64_t>() : 3600;
  return now + std::chrono::seconds(static_cast<std::int64_t>(std::min<std::uint64_t>(seconds, 315360000)));
}

// The error code is tested before the status, so a listed code ends the sign-in whatever the
// status. A 503 without such a code, or a 400 with an unlisted one, does not forget the sign-in.
// Forgetting locks the cache's mutex, so this must not run with that mutex held.
AiError refused_refresh(const ChatgptTokenSeams& seams, const AuthAnswer& answer) {
  const std::string code = oauth_error_code(answer.body).value_or("");
  log_warning("chatgpt refresh answered " + std::to_string(answer.status) + " " + code);
  if (std::find(expired_sign_in_codes.begin(), expired_sign_in_codes.end(), code) != expired_sign_in_codes.end()) {
    forget_chatgpt_sign_in(seams);
    return ai_error(AiFailure::signin_expired, code);
  }
  if (answer.status >= 500 && answer.status <= 599) {
    return ai_error(AiFailure::unavailable, "HTTP " + std::to_string(answer.status));
  }
  return ai_error(AiFailure::auth_failed, "HTTP " + std::to_string(answer.status) + " " + code);
}

// One refresh, run by the caller that marked the cache as refreshing.
AiResult<std::string> refresh(const ChatgptTokenSeams& seams, const ChatgptPrior& account, bool for_plan_usage,
                              const std::atomic<bool>& cancel) {
  Result<std::optional<std::string>> stored = seams.read_refresh_token(account.client_id);
  if (!stored) return keystore_failure(stored.error());
  if (!*stored) return ai_error(AiFailure::no_credentials);
  const AiHttp& http = *seams.http;
  const AuthAnswer answer = TRY(post_auth_form(
      http, http.origins.chatgpt_signin, "/api/accounts/oauth/token",
      {{"grant_type", "refresh_token"}, {"refresh_token", **stored}, {"client_id", account.client_id}}, cancel));
  if (answer.status < 200 || answer.status > 299) return refused_refresh(seams, answer);

  const nlohmann::json tokens = nlohmann::json::parse(answer.body, nullptr, false);
  if (tokens.is_discarded() || !tokens.is_object()) return ai_error(AiFailure::bad_response, "token answer");
  const auto access = tokens.find("access_token");
  if (access == tokens.end() || !access->is_string() || access->get_ref<const std::string&>().empty()) {
    return ai_error(AiFailure::bad_response, "no access token");
  }
  // A replacement refresh token is stored before the access token is cached: if storing fails, the
  // caller gets the keystore error and the cache is unchanged.
  const auto renewed = tokens.find("refresh_token");
  if (renewed != tokens.end() && renewed->is_string() && !renewed->get_ref<const std::string&>().empty()) {
    if (Status kept = seams.store_refresh_token(account.client_id, renewed->get_ref<const std::string&>()); !kept) {
      return keystore_failure(kept.error());
    }
  }
  // Stays empty when the answer has no `scope` text; an empty optional does not equal false, so
  // the plan usage check at the end then lets the token through.
  std::optional<bool> plan_usage;
  if (const auto scope = tokens.find("scope"); scope != tokens.end() && scope->is_string()) {
    plan_usage = scope_grants(scope->get_ref<const std::string&>(), plan_scope);
    if (Status saved = seams.save_plan_usage(*plan_usage); !saved) return keystore_failure(saved.error());
  }
  const std::string token = access->get<std::string>();
  cache_chatgpt_token(*seams.cache, token, expiry_after(seams.now(), tokens));
  log_warning("chatgpt token refreshed");
  // The token is cached by now, so a caller that does not ask for plan usage can still use it.
  if (for_plan_usage && plan_usage == false) return ai_error(AiFailure::plan_usage_disabled);
  return token;
}

}  // namespace

void cache_chatgpt_token(ChatgptTokenCache& cache, std::string token, Clock::time_point expiry) {
  std::lock_guard lock(cache.mutex);
  cache.token = std::move(token);
  cache.expiry = expiry;
}

void clear_chatgpt_token(ChatgptTokenCache& cache) {
  std::lock_guard lock(cache.mutex);
  // The expiry may stay as it is, since valid_token looks at the token first.
  cache.token.reset();
}

std::optional<std::string> cached_access_token(ChatgptTokenCache& cache, Clock::time_point now) {
  std::lock_guard lock(cache.mutex);
  return valid_token(cache, now);
}

AiResult<std::string> chatgpt_credential(const ChatgptTokenSeams& seams, bool for_plan_usage,
                                         const std::atomic<bool>& cancel) {
  if (!seams.available) return ai_error(AiFailure::not_available_yet);
  Result<std::optional<ChatgptPrior>> saved = seams.saved_account();
  if (!saved) return ai_error(AiFailure::no_credentials, std::string(store_error_word(saved.error())));
  if (!*saved || !(*saved)->has_sub) return ai_error(AiFailure::no_credentials);
  const ChatgptPrior& account = **saved;
  if (for_plan_usage && !account.plan_usage) return ai_error(AiFailure::plan_usage_disabled);

  ChatgptTokenCache& cache = *seams.cache;
  while (true) {
    const Clock::time_point now = seams.now();
    std::unique_lock lock(cache.mutex);
    if (std::optional<std::string> token = valid_token(cache, now)) return std::move(*token);
    // The token check and the claim of the flag share one lock, so two callers cannot both start a
    // refresh. Leaving the loop releases the lock before the network call.
    if (!cache.refreshing) {
      cache.refreshing = true;
      break;
    }
    if (cancel.load()) return ai_error(AiFailure::cancelled);
    // No predicate is needed, because the loop checks everything again after a notification, a
    // timeout or a spurious wake-up. The timeout is what lets a raised cancel flag be seen.
    cache.changed.wait_for(lock, seams.http->limits.poll);
  }
  AiResult<std::string> refreshed = refresh(seams, account, for_plan_usage, cancel);
  {
    // The flag is cleared after a failed refresh too; a waiter then finds no valid token and
    // claims a refresh of its own.
    std::lock_guard lock(cache.mutex);
    cache.refreshing = false;
  }
  cache.changed.notify_all();
  return refreshed;
}

void forget_chatgpt_sign_in(const ChatgptTokenSeams& seams) {
  clear_chatgpt_token(*seams.cache);
  Result<std::optional<ChatgptPrior>> saved = seams.saved_account();
  if (saved && *saved && !(*saved)->client_id.empty()) {
    (void)seams.delete_refresh_token((*saved)->client_id);  // a failure is ignored
  }
  (void)seams.forget_account();
  seams.forget_caches();
}

bool revoke_chatgpt_refresh_token(const AiHttp& http, std::string_view client_id, std::string_view refresh_token,
                                  const std::atomic<bool>& cancel) {
  const AiResult<AuthAnswer> answer = post_auth_form(http, http.origins.chatgpt_signin, "/api/accounts/oauth/revoke",
                                                     {{"token", std::string(refresh_token)},
                                                      {"token_type_hint", "refresh_token"},
                                                      {"client_id", std::string(client_id)}},
                                                     cancel);
  const std::string_view body = answer ? trim_white_space(answer->body) : std::string_view();
  // A body of "{}\n" passes after trimming; a 204, or no answer at all, does not.
  const bool confirmed = answer && answer->status == 200 && (body.empty() || body == "{}");
  log_warning(std::string("chatgpt revoke confirmed: ") + (confirmed ? "true" : "false"));
  return confirmed;
}

bool chatgpt_sign_out(const ChatgptTokenSeams& seams, const std::atomic<bool>& cancel) {
  bool revoked = false;
  Result<std::optional<ChatgptPrior>> saved = seams.saved_account();
  if (saved && *saved && !(*saved)->client_id.empty()) {
    Result<std::optional<std::string>> token = seams.read_refresh_token((*saved)->client_id);
    // Revoking comes first because the forgetting below deletes the stored token that has to be
    // sent.
    if (token && *token) revoked = revoke_chatgpt_refresh_token(*seams.http, (*saved)->client_id, **token, cancel);
  }
  forget_chatgpt_sign_in(seams);
  return revoked;
}

}  // namespace vorin
