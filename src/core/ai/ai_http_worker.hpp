#pragma once
// The thread of one exchange: performs the blocking request and hands the
// response back over the channel as a head (at the blank line that ends the
// last head that is not an interim 1xx one), body pieces of at most 16384
// bytes, and the end; or one failure instead, before or after the head. It
// stops early when the receiver is gone, also while the server is silent.

#include <chrono>
#include <memory>

#include <curl/curl.h>

#include "core/ai/ai_error.hpp"
#include "core/ai/ai_http.hpp"
#include "core/ai/ai_http_channel.hpp"
#include "core/ai/ai_http_request.hpp"

namespace vorin {

struct ExchangeJob {
  std::shared_ptr<const AiHttpClient> client;
  AiHttpRequest request;
  std::chrono::milliseconds total{0};  // the client's limit for the whole exchange
  AiHttpSender sender;
};

void ai_http_worker(ExchangeJob job);

// Names in lower case; a value with any byte outside visible ASCII, space and
// tab becomes the empty text.
AiHeaderList copy_response_headers(const AiHeaderList& received);

// Before the head: a time-out is `timeout`; no connection made (refused,
// unresolved, the proxy unreachable) is `network` "no connection"; anything
// else `network` "request failed".
AiError send_error_failure(CURLcode code);
// After the head: a time-out is `timeout`; a connection that could not be
// made as above; anything else `network` "connection lost".
AiError read_error_failure(CURLcode code);

}  // namespace vorin
