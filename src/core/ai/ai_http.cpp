/*
 * Runs each exchange on a detached thread and lets the caller pull its events through a channel.
 * `ai_http_start` picks the client by host, starts the clock and returns the pending exchange. The
 * caller then takes the head with `ai_http_wait_head` before any body piece, because the stored
 * status switches the time rule and a head met among the pieces is an error. Head and body reads
 * both go through `ai_http_next_event`, which checks cancelling and the limits. The pending
 * exchange is changed without a lock, so one thread at a time may read from it.
 */
#include "core/ai/ai_http.hpp"

#include <system_error>
#include <thread>

#include "base/ascii.hpp"
#include "core/ai/ai_http_worker.hpp"
#include "core/ai/loopback_host.hpp"
#include "core/app/app_identity.hpp"
#include "core/text/percent_encode.hpp"

namespace vorin {
namespace {

AiError too_large() { return ai_error(AiFailure::bad_response, "the answer is too large"); }

Result<std::shared_ptr<const AiHttpClient>> new_client(const AiHttpLimits& limits, bool use_system_proxy,
                                                       const std::optional<std::string>& extra_ca_file) {
  AiHttpClient client;
  client.options.user_agent = ai_user_agent();
  client.options.connect_timeout = limits.connect;
  client.options.use_system_proxy = use_system_proxy;
  client.options.extra_ca_file = extra_ca_file;
  // A client that cannot be set up fails here, not at its first exchange.
  TRY(new_https_handle(client.options));
  return std::make_shared<const AiHttpClient>(std::move(client));
}

}  // namespace

std::string ai_user_agent() { return "vorin/" + std::string(kAppVersion); }

Result<AiHttp> ai_http_new(const AiProviderOrigins& origins, const AiHttpLimits& limits, bool build_main,
                           std::optional<std::string> extra_ca_file) {
  AiHttp transport{origins, limits, nullptr, nullptr};
  transport.loopback = TRY(new_client(limits, false, extra_ca_file));
  // Without a main client both pointers share one client, so other hosts bypass the system proxy
  // too.
  transport.main = build_main ? TRY(new_client(limits, true, extra_ca_file)) : transport.loopback;
  return transport;
}

AiHttpPending ai_http_start(const AiHttp& transport, AiHttpRequest request, std::chrono::milliseconds total,
                            std::chrono::milliseconds idle, std::chrono::milliseconds head) {
  auto channel = std::make_shared<AiHttpChannel>();
  AiHttpPending pending;
  pending.events = AiHttpReceiver(channel);
  // The clock starts before the thread does, so thread start-up counts against the limits.
  pending.start = AiHttpClock::now();
  pending.last_event = pending.start;
  pending.head_limit = head;
  pending.total_limit = total;
  pending.idle_limit = idle;
  pending.poll = transport.limits.poll;
  // Braced initialisers run left to right, so the URL is read before the request is moved away.
  ExchangeJob job{is_loopback_host(request.url) ? transport.loopback : transport.main, std::move(request), total,
                  AiHttpSender(channel)};
  try {
    std::thread(ai_http_worker, std::move(job)).detach();
  } catch (const std::system_error&) {
    // No thread to run it: the job's end of the channel has closed with it.
    channel->send(ai_error(AiFailure::network, "request failed"));
  }
  return pending;
}

AiHttpPending ai_http_start_simple(const AiHttp& transport, AiHttpRequest request, std::chrono::milliseconds limit) {
  return ai_http_start(transport, std::move(request), limit, limit, transport.limits.answer_start);
}

AiResult<AiHttpEvent> ai_http_next_event(AiHttpPending& pending, const std::atomic<bool>& cancel) {
  for (;;) {
    // Cancelling and the limits are checked before the queue, so an event already waiting is not
    // delivered once one of them applies.
    if (cancel.load()) return ai_error(AiFailure::cancelled);
    const auto now = AiHttpClock::now();
    const auto elapsed = now - pending.start;
    if (pending.status == 0) {
      // With a head limit of 60 s and a total of 30 s, the wait for the head ends at 30 s.
      if (elapsed >= std::min(pending.head_limit, pending.total_limit)) return ai_error(AiFailure::timeout);
    } else if (elapsed >= pending.total_limit || now - pending.last_event >= pending.idle_limit) {
      return ai_error(AiFailure::timeout);
    }
    AiHttpEvent event;
    switch (pending.events.receive(event, pending.poll)) {
      case AiHttpChannel::Received::event:
        pending.last_event = AiHttpClock::now();
        // A failure sent by the exchange thread leaves here as an event inside a successful
        // result, so callers must look for it there.
        return event;
      case AiHttpChannel::Received::closed:
        return ai_error(AiFailure::network, "connection lost");
      case AiHttpChannel::Received::nothing_yet:
        break;
    }
  }
}

AiResult<std::uint16_t> ai_http_wait_head(AiHttpPending& pending, const std::atomic<bool>& cancel) {
  AiHttpEvent event = TRY(ai_http_next_event(pending, cancel));
  if (auto* failure = std::get_if<AiError>(&event)) return std::move(*failure);
  auto* head = std::get_if<AiHttpHead>(&event);
  if (head == nullptr) return ai_error(AiFailure::bad_response);
  pending.status = head->status;
  pending.headers = std::move(head->headers);
  return pending.status;
}

AiResult<std::optional<std::string>> ai_http_next_chunk(AiHttpPending& pending, const std::atomic<bool>& cancel) {
  // Reading again after the end would otherwise meet the closed channel and fail with "connection
  // lost".
  if (pending.finished) return std::optional<std::string>();
  AiHttpEvent event = TRY(ai_http_next_event(pending, cancel));
  // An empty piece is still a piece; only none marks the end.
  if (auto* chunk = std::get_if<AiHttpChunk>(&event)) return std::optional<std::string>(std::move(chunk->bytes));
  if (std::holds_alternative<AiHttpEnd>(event)) {
    pending.finished = true;
    return std::optional<std::string>();
  }
  if (auto* failure = std::get_if<AiError>(&event)) return std::move(*failure);
  return ai_error(AiFailure::bad_response);  // a second head
}

AiResult<std::string> ai_http_read_body(AiHttpPending& pending, const std::atomic<bool>& cancel, std::size_t cap) {
  std::string body;
  for (;;) {
    auto piece = TRY(ai_http_next_chunk(pending, cancel));
    if (!piece) return body;
    // `body` never exceeds `cap`, so the subtraction cannot wrap. With a cap of 10 and 7 bytes
    // held, a piece of 3 fits and one of 4 fails.
    if (piece->size() > cap - body.size()) return too_large();
    body += *piece;
  }
}

std::optional<std::string> ai_http_header(const AiHttpPending& pending, std::string_view name) {
  const std::string wanted = ascii_lowered(name);
  for (const auto& [key, value] : pending.headers) {
    if (ascii_lowered(key) == wanted) return value;
  }
  return std::nullopt;
}

std::string form_encode(const AiFormFields& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    // After the first pair `out` holds at least "=", so even an empty key and value are followed
    // by a separator.
    if (!out.empty()) out += '&';
    out += percent_encode_component(key);
    out += '=';
    out += percent_encode_component(value);
  }
  return out;
}

}  // namespace vorin
