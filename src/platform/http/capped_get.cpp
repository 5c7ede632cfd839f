/*
 * Performs one GET with curl, whose callbacks share a Transfer that lives on the stack of
 * capped_get. The header callback judges the answer, the body callback stores and counts it, and
 * the progress callback watches for cancelling. A callback that stops the transfer through its
 * return value leaves curl with only a general error, so the header and body callbacks first note
 * the reason in the Transfer, and capped_get reads those notes before curl's own code.
 */
#include "platform/http/capped_get.hpp"

#include <string_view>

#include "platform/http/https_handle.hpp"

namespace vorin {
namespace {

struct Transfer {
  CURL* handle = nullptr;
  const CappedGetOptions* options = nullptr;
  std::string body;
  std::optional<std::uint64_t> declared;
  std::optional<CappedGetFailure> refused;  // why the transfer was stopped
  // Set when the body was stopped at the cap on request; this ends as a success, not a failure.
  bool cut = false;

  bool cancelled() const { return options->cancel && options->cancel->load(); }
};

// Curl passes the head line by line, and the empty line marks its end, when status and length are
// known. Returning fewer bytes than were given stops the transfer.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  if (line != "\r\n" && line != "\n") return size * count;
  long status = 0;
  curl_easy_getinfo(t.handle, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) {
    t.refused = CappedGetFailure{CappedGetStop::bad_status, CURLE_OK, status};
    return 0;
  }
  // Curl reports -1 when the answer declares no length.
  curl_off_t length = -1;
  curl_easy_getinfo(t.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  if (length >= 0) {
    t.declared = static_cast<std::uint64_t>(length);
    // When cutting, a declared length beyond the cap is acceptable, and nothing is reserved for
    // it. Otherwise the cap check comes before the reserve, so the reservation never exceeds the
    // cap.
    if (!t.options->cut_at_cap) {
      if (*t.declared > t.options->cap) {
        t.refused = CappedGetFailure{CappedGetStop::too_large, CURLE_OK, status};
        return 0;
      }
      t.body.reserve(static_cast<std::size_t>(*t.declared));
    }
  }
  return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (t.cancelled()) {
    t.refused = CappedGetFailure{CappedGetStop::cancelled};
    return 0;
  }
  const std::uint64_t cap = t.options->cap;
  // With a cap of 10, 8 bytes held and a chunk of 5, cutting keeps 2 more bytes and refusing keeps
  // none. A body of exactly 10 bytes passes uncut.
  if (t.body.size() + bytes > cap) {
    if (t.options->cut_at_cap) {
      t.body.append(data, static_cast<std::size_t>(cap - t.body.size()));
      t.cut = true;
    } else {
      t.refused = CappedGetFailure{CappedGetStop::too_large};
    }
    return 0;
  }
  t.body.append(data, bytes);
  if (t.options->progress) t.options->progress(t.body.size(), t.declared);
  return bytes;
}

// Curl also calls this while no data arrives, so a cancel takes effect during a wait. A nonzero
// answer ends the transfer with CURLE_ABORTED_BY_CALLBACK.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->cancelled() ? 1 : 0;
}

}  // namespace

Result<CappedGetBody, CappedGetFailure> capped_get(const Url& url, const CappedGetOptions& options) {
  HttpsClientOptions client;
  client.user_agent = options.user_agent;
  client.connect_timeout = options.connect_timeout;
  auto made = new_https_handle(client);
  if (!made.ok()) return CappedGetFailure{CappedGetStop::no_handle};
  // `made` keeps ownership, so it has to stay alive as long as `handle` is used.
  CURL* handle = made.value().get();
  Transfer t;
  t.handle = handle;
  t.options = &options;
  const std::string address = url_serialize(url, true);
  curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
  if (options.tcp_keepalive) {
    constexpr long kKeepAliveSeconds = 30;
    curl_easy_setopt(handle, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(handle, CURLOPT_TCP_KEEPIDLE, kKeepAliveSeconds);
    curl_easy_setopt(handle, CURLOPT_TCP_KEEPINTVL, kKeepAliveSeconds);
  }
  if (options.request_timeout.count() > 0) {
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(options.request_timeout.count()));
  }
  // Curl gives up when the speed stays below 1 byte per second for this many seconds.
  if (options.read_timeout.count() > 0) {
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.read_timeout.count()));
  }
  if (options.buffer_size > 0) curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, options.buffer_size);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &t);
  // Progress calls are off by default in curl; without this line on_progress would not run.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &t);
  const CURLcode code = curl_easy_perform(handle);
  const auto failed = [&t](CappedGetFailure failure) {
    failure.received = t.body.size();
    failure.declared = t.declared;
    return failure;
  };
  // The order matters: a refused or cut transfer also leaves an error in `code`, which would
  // otherwise be reported as a transport failure.
  if (t.refused) return failed(*t.refused);
  if (t.cut) return CappedGetBody{std::move(t.body), true};
  if (code == CURLE_ABORTED_BY_CALLBACK) return failed({CappedGetStop::cancelled, code});
  if (code != CURLE_OK) return failed({CappedGetStop::transport, code});
  if (t.declared && t.body.size() != *t.declared) return failed({CappedGetStop::short_body});
  return CappedGetBody{std::move(t.body), false};
}

}  // namespace vorin
