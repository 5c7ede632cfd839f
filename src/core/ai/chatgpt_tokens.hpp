#pragma once
// The ChatGPT account's tokens after the sign-in: a short-lived access token
// kept in memory and renewed from the stored refresh token once 300 s or
// less remain, signing out (the refresh token revoked at the service, then
// the sign-in forgotten), and forgetting a sign-in (cache, stored token, the
// account's facts; the registered client id stays).
//
// One refresh runs at a time: a caller that finds another refreshing waits
// for it (seeing its cancel flag every poll interval) and takes its token.
// The cache's mutex is a leaf, held only to read or change the cache; no
// network wait and no seam runs while it is held.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/ai/ai_error.hpp"
#include "core/ai/ai_http.hpp"
#include "core/ai/chatgpt_sign_in.hpp"

namespace vorin {

inline constexpr std::chrono::seconds chatgpt_token_margin{300};

struct ChatgptTokenCache {
  std::mutex mutex;  // leaf: guards the fields below
  std::condition_variable changed;
  std::optional<std::string> token;
  std::chrono::steady_clock::time_point expiry{};
  bool refreshing = false;
};

void cache_chatgpt_token(ChatgptTokenCache& cache, std::string token, std::chrono::steady_clock::time_point expiry);
void clear_chatgpt_token(ChatgptTokenCache& cache);
// The cached token while more than 300 s of it remain.
std::optional<std::string> cached_access_token(ChatgptTokenCache& cache, std::chrono::steady_clock::time_point now);

// What the service hands the token code.
struct ChatgptTokenSeams {
  const AiHttp* http = nullptr;
  ChatgptTokenCache* cache = nullptr;
  bool available = false;  // the release switch
  std::function<Result<std::optional<ChatgptPrior>>()> saved_account;
  // The refresh token stored under "chatgpt:" + client id, none when there is none.
  std::function<Result<std::optional<std::string>>(std::string_view client_id)> read_refresh_token;
  std::function<Status(std::string_view client_id, std::string_view token)> store_refresh_token;
  std::function<Status(std::string_view client_id)> delete_refresh_token;
  std::function<Status(bool plan_usage)> save_plan_usage;
  // Clears sub, account and plan usage; keeps the client id.
  std::function<Status()> forget_account;
  std::function<void()> forget_caches;  // the provider's model lists and the like
  std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
};

// The ChatGPT credential: the cached access token, or one refreshed.
AiResult<std::string> chatgpt_credential(const ChatgptTokenSeams& seams, bool for_plan_usage,
                                         const std::atomic<bool>& cancel);

// The token cache emptied, the stored refresh token deleted (a failure is
// ignored), the account's facts and the provider's caches dropped.
void forget_chatgpt_sign_in(const ChatgptTokenSeams& seams);

// Whether the service confirmed the revoke: 200 and an empty or "{}" body.
bool revoke_chatgpt_refresh_token(const AiHttp& http, std::string_view client_id, std::string_view refresh_token,
                                  const std::atomic<bool>& cancel);

// Revokes what is stored (skipped without an account or token), then
// forgets the sign-in whatever happened; whether the revoke was done.
bool chatgpt_sign_out(const ChatgptTokenSeams& seams, const std::atomic<bool>& cancel);

}  // namespace vorin
