#pragma once
// The assistant's nine time limits, fixed when its service is built (tests
// pass smaller ones). An exchange waits for its head at most min(head, total)
// from its start; after the head it fails once `total` has passed since the
// start or its idle limit since the last piece.

#include <chrono>

namespace vorin {

struct AiHttpLimits {
  using ms = std::chrono::milliseconds;
  ms connect{std::chrono::seconds(10)};         // TCP and TLS set-up of both clients
  ms answer_start{std::chrono::seconds(60)};    // head wait of every exchange but a local model call; short exchanges
  ms cloud_total{std::chrono::seconds(900)};    // a cloud model call; the sign-in token exchanges
  ms cloud_idle{std::chrono::seconds(150)};     // silence allowed in a cloud model call
  ms local_total{std::chrono::seconds(1800)};   // a local model call
  ms local_idle{std::chrono::seconds(300)};     // head wait and silence allowed in a local model call
  ms sign_in_wait{std::chrono::seconds(300)};   // a browser sign-in's wait for its redirect
  ms retry_cap{std::chrono::seconds(20)};       // the longest "retry-after" a model call waits out
  ms poll{20};                                  // the longest single wait between checks of cancel and deadlines
};

}  // namespace vorin
