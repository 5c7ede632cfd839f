/*
 * Runs one HTTP request as a blocking curl transfer and turns its progress into messages on the
 * job's channel. ai_http_worker builds the headers and body, then curl_easy_perform calls the
 * callbacks on the same thread, sharing one Exchange: on_header collects header lines and sends
 * the head, and on_body forwards the pieces. The closing message is chosen after the transfer from
 * curl's result and head_sent, which tells a failure before the head from one after it.
 */
#include "core/ai/ai_http_worker.hpp"

#include <string>
#include <string_view>

#include "base/ascii.hpp"
#include "core/ai/ai_log_warning.hpp"
#include "platform/http/http_head_lines.hpp"

namespace vorin {
namespace {

constexpr long kPieceBytes = 16384;

// What curl's callbacks share with the exchange.
struct Exchange {
  AiHttpSender* sender = nullptr;
  long status = 0;
  AiHeaderList received;
  bool head_sent = false;
};

// Returning fewer bytes than were given makes curl abort the transfer, so a refused send of the
// head stops the exchange here. Until read_head_line reports the head finished, lines are just
// gathered.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  const std::string_view line(data, size * count);
  if (exchange.head_sent) return line.size();  // trailers of a chunked body
  if (read_head_line(line, exchange.status, exchange.received) == HeadLine::more) return line.size();
  exchange.head_sent = true;
  const AiHttpHead head{static_cast<std::uint16_t>(exchange.status), copy_response_headers(exchange.received)};
  return exchange.sender->send(head) ? line.size() : 0;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  const std::size_t length = size * count;
  // For an empty piece 0 equals the length given, so curl goes on; for a longer one 0 means abort.
  if (length == 0) return 0;
  return exchange.sender->send(AiHttpChunk{std::string(data, length)}) ? length : 0;
}

// Called while the transfer runs, also while the server says nothing.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A nonzero result makes curl end the transfer.
  return static_cast<Exchange*>(user)->sender->receiver_gone() ? 1 : 0;
}

bool is_no_connection(CURLcode code) {
  return code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY;
}

struct SlistFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

// An unfit value is blanked but its entry stays, so the result has as many entries as `received`,
// in the same order.
AiHeaderList copy_response_headers(const AiHeaderList& received) {
  AiHeaderList out;
  out.reserve(received.size());
  for (const auto& [name, value] : received) {
    bool plain = true;
    for (const char c : value) {
      const auto byte = static_cast<unsigned char>(c);
      plain = plain && ((byte >= 0x20 && byte < 0x7f) || byte == '\t');
    }
    out.emplace_back(ascii_lowered(name), plain ? value : std::string());
  }
  return out;
}

AiError send_error_failure(CURLcode code) {
  if (code == CURLE_OPERATION_TIMEDOUT) return ai_error(AiFailure::timeout);
  if (is_no_connection(code)) return ai_error(AiFailure::network, "no connection");
  return ai_error(AiFailure::network, "request failed");
}

// The cases differ in the last text: CURLE_RECV_ERROR gives "request failed" before the head and
// "connection lost" after it.
AiError read_error_failure(CURLcode code) {
  if (code == CURLE_OPERATION_TIMEDOUT || is_no_connection(code)) return send_error_failure(code);
  return ai_error(AiFailure::network, "connection lost");
}

void ai_http_worker(ExchangeJob job) {
  auto made = new_https_handle(job.client->options);
  if (!made) {
    log_warning("the HTTP client could not be made: " + made.error().display());
    job.sender.send(ai_error(AiFailure::network, "request failed"));
    return;
  }
  CURL* handle = made->get();
  Exchange exchange;
  exchange.sender = &job.sender;

  std::unique_ptr<curl_slist, SlistFree> headers;
  auto add_header = [&headers](const std::string& name, const std::string& value) {
    // curl drops "name:" with nothing after it; "name;" sends the header empty.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    // The append returns the list's head, normally the pointer passed in. Without release(),
    // reset() would free the very list it is given.
    headers.reset(curl_slist_append(headers.release(), line.c_str()));
  };
  for (const auto& [name, value] : job.request.headers) add_header(name, value);
  // No "100 Continue" round before a large prompt.
  headers.reset(curl_slist_append(headers.release(), "Expect:"));

  std::string body;
  if (const auto* json = std::get_if<nlohmann::json>(&job.request.body)) {
    add_header("content-type", "application/json");
    // Invalid UTF-8 in a string becomes U+FFFD; the default handler would throw instead.
    body = json->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } else if (const auto* fields = std::get_if<AiFormFields>(&job.request.body)) {
    add_header("content-type", "application/x-www-form-urlencoded");
    body = form_encode(*fields);
  }

  curl_easy_setopt(handle, CURLOPT_URL, job.request.url.c_str());
  if (job.request.post) {
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    // curl keeps this pointer and doesn't copy the text, so `body` must stay alive and unchanged
    // until the transfer ends. A post without a body sends zero bytes.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  } else {
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  // 0 would mean no limit to curl, so a total of 0 ms becomes 1 ms.
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, std::max<long>(1, static_cast<long>(job.total.count())));
  curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, kPieceBytes);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &exchange);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &exchange);
  // curl calls the progress function only with this switched off.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &exchange);
  // A proxy's answer to CONNECT is not the provider's head.
  curl_easy_setopt(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  const CURLcode code = curl_easy_perform(handle);

  if (job.sender.receiver_gone()) return;
  // An end follows only a head that was sent; a transfer curl calls good without one is reported
  // as a failure.
  if (code == CURLE_OK && exchange.head_sent) {
    job.sender.send(AiHttpEnd{});
  } else if (code == CURLE_OK) {
    job.sender.send(ai_error(AiFailure::network, "request failed"));
  } else {
    job.sender.send(exchange.head_sent ? read_error_failure(code) : send_error_failure(code));
  }
}

}  // namespace vorin
