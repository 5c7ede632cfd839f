#pragma once
// Waiting on the sign-in listener for the browser's redirect. Every
// connection gets one request read and one answer: a request that is not a
// readable GET "bad request" (400), another path than "/auth/callback" "not
// found" (404), a callback of another sign-in "unknown sign-in" (400); the
// callback of this sign-in gets the closing page and ends the wait with its
// query. Nothing a local program sends ends the wait otherwise: only the
// cancel flag (seen at least every poll interval) and the deadline do.
//
// The connections are read here, each without blocking, and answered in the
// order their requests were complete; at most `redirect_connection_cap` are
// open at once, later ones wait in the listener's queue. A connection that
// has not sent its head within the read limit is answered from what it sent.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

#include "core/ai/ai_error.hpp"
#include "core/ai/loopback_listener.hpp"
#include "core/ai/oauth_query.hpp"

namespace vorin {

inline constexpr std::size_t redirect_connection_cap = 64;

enum class RedirectState {
  required,          // the callback must carry the expected state
  absent_accepted,   // a callback without any state is accepted too (PKCE binds its code)
};

struct RedirectWait {
  std::chrono::steady_clock::time_point deadline;
  std::chrono::milliseconds poll{20};
  std::string expected_state;
  RedirectState state_rule = RedirectState::required;
  std::chrono::milliseconds read_limit{std::chrono::seconds(30)};
};

// The callback's query pairs; `cancelled` or `timeout` otherwise.
AiResult<QueryPairs> wait_for_redirect(const LoopbackListener& listener, const RedirectWait& wait,
                                       const std::atomic<bool>& cancel);

}  // namespace vorin
