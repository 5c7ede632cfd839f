#pragma once
// The assistant's HTTP transport: every network call of the assistant (model
// answers, model lists, tests, sign-ins) runs on a thread of its own that
// streams the response back as events; the calling job reads them with the
// waiting rule below, so a cancelled or stalled call ends within one polling
// interval without tearing the client down.
//
// Waiting rule, until an event, a failure or a limit: a set cancel flag fails
// `cancelled`; before the head, min(head limit, total limit) since the start
// fails `timeout`; after it, the total limit since the start or the idle limit
// since the last event does; each wait lasts at most the polling interval; a
// thread that ended without its end event is `network` "connection lost".

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/ai/ai_error.hpp"
#include "core/ai/ai_http_channel.hpp"
#include "core/ai/ai_http_limits.hpp"
#include "core/ai/ai_http_request.hpp"
#include "core/ai/ai_provider_origins.hpp"
#include "platform/http/https_handle.hpp"

namespace vorin {

// One HTTP client: the settings every handle of its exchanges is made with.
struct AiHttpClient {
  HttpsClientOptions options;
};

struct AiHttp {
  AiProviderOrigins origins;
  AiHttpLimits limits;
  // Loopback hosts: never through a proxy. Every other host: the system proxy
  // (http_proxy, https_proxy, no_proxy), or the loopback client when the main
  // one was not asked for.
  std::shared_ptr<const AiHttpClient> loopback;
  std::shared_ptr<const AiHttpClient> main;
};

using AiHttpClock = std::chrono::steady_clock;

// One exchange as its caller holds it. Dropping it lets the exchange thread
// end at its next event.
struct AiHttpPending {
  AiHttpReceiver events;
  AiHeaderList headers;  // empty until the head arrived
  AiHttpClock::time_point start;
  std::chrono::milliseconds head_limit{0};
  std::chrono::milliseconds total_limit{0};
  std::chrono::milliseconds idle_limit{0};
  AiHttpClock::time_point last_event;
  std::chrono::milliseconds poll{20};
  std::uint16_t status = 0;  // 0 until the head arrived
  bool finished = false;     // the end was read
};

// "vorin/" and the program's version.
std::string ai_user_agent();

// Fails only when a client's TLS set-up fails. `extra_ca_file`: a certificate
// authority trusted beside the system's (tests).
Result<AiHttp> ai_http_new(const AiProviderOrigins& origins, const AiHttpLimits& limits, bool build_main,
                           std::optional<std::string> extra_ca_file = std::nullopt);

// Starts the exchange on a thread of its own and returns at once.
AiHttpPending ai_http_start(const AiHttp& transport, AiHttpRequest request, std::chrono::milliseconds total,
                            std::chrono::milliseconds idle, std::chrono::milliseconds head);
// Total and idle limit both `limit`, head within `answer_start`.
AiHttpPending ai_http_start_simple(const AiHttp& transport, AiHttpRequest request, std::chrono::milliseconds limit);

AiResult<AiHttpEvent> ai_http_next_event(AiHttpPending& pending, const std::atomic<bool>& cancel);
// The status; the head's headers are kept in `pending`.
AiResult<std::uint16_t> ai_http_wait_head(AiHttpPending& pending, const std::atomic<bool>& cancel);
// The next body piece, or none at the end.
AiResult<std::optional<std::string>> ai_http_next_chunk(AiHttpPending& pending, const std::atomic<bool>& cancel);
// The rest of the body; more than `cap` bytes fails `bad_response` "the answer is too large".
AiResult<std::string> ai_http_read_body(AiHttpPending& pending, const std::atomic<bool>& cancel, std::size_t cap);
// The first response header of that name, any ASCII case.
std::optional<std::string> ai_http_header(const AiHttpPending& pending, std::string_view name);

// key=value pairs, both sides percent-encoded, joined by "&", in order.
std::string form_encode(const AiFormFields& pairs);

}  // namespace vorin
