#pragma once
// One GET of a body held in memory up to a cap, through the program's one handle factory: the
// answer's status and declared length are judged as soon as its head is in, the body is
// counted as it arrives, and a cancel flag stops the transfer between chunks.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <curl/curl.h>

#include "base/result.hpp"
#include "platform/url/url.hpp"

namespace vorin {

struct CappedGetOptions {
  std::string user_agent;
  std::chrono::milliseconds connect_timeout{std::chrono::seconds(20)};
  // The whole transfer's limit; zero: none.
  std::chrono::seconds request_timeout{0};
  // Stop when nothing arrives for this long; zero: no such limit.
  std::chrono::seconds read_timeout{0};
  bool tcp_keepalive = false;
  long buffer_size = 0;  // zero: curl's own
  std::uint64_t cap = 0;
  // True: stop at the cap and keep what came (the answer is then cut); false: refuse the body.
  bool cut_at_cap = false;
  // Bytes so far and the declared length, after each chunk.
  std::function<void(std::uint64_t received, std::optional<std::uint64_t> declared)> progress;
  const std::atomic<bool>* cancel = nullptr;
};

enum class CappedGetStop {
  no_handle,   // no client handle could be made
  bad_status,  // an answer outside 200 to 299
  too_large,   // declared or received beyond the cap
  cancelled,
  short_body,  // fewer bytes than the answer declared
  transport,   // curl's own error, in `code`
};

struct CappedGetFailure {
  CappedGetStop stop = CappedGetStop::transport;
  CURLcode code = CURLE_OK;
  long status = 0;
  std::uint64_t received = 0;  // body bytes in before the stop
  std::optional<std::uint64_t> declared;
};

struct CappedGetBody {
  std::string bytes;
  bool cut = false;  // stopped at the cap (only with cut_at_cap)
};

Result<CappedGetBody, CappedGetFailure> capped_get(const Url& url, const CappedGetOptions& options);

}  // namespace vorin
